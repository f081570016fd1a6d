/*
 * Describes grid positions and rectangular blocks of them as plain values, with -1 defaults
 * meaning nothing is selected; a block tests cells against its inclusive bounds.
 */
#pragma once

namespace lib::mfcgridctrl
{

// A cell by row and column; -1 marks no cell.
class CCellID
{
public:
    CCellID() = default;
    CCellID(int nRow, int nCol)
        : row(nRow)
        , col(nCol)
    {
    }

    bool IsValid() const { return row >= 0 && col >= 0; }
    // Compares the raw numbers, so (-1, 0) and (-1, -1) differ although neither is valid.
    friend bool operator==(const CCellID& a, const CCellID& b) { return a.row == b.row && a.col == b.col; }
    friend bool operator!=(const CCellID& a, const CCellID& b) { return !(a == b); }

    int row = -1;
    int col = -1;
};

// An inclusive block of cells; a range with a negative bound holds nothing.
class CCellRange
{
public:
    CCellRange() = default;
    CCellRange(int minRow, int minCol, int maxRow, int maxCol)
        : m_nMinRow(minRow)
        , m_nMinCol(minCol)
        , m_nMaxRow(maxRow)
        , m_nMaxCol(maxCol)
    {
    }

    bool IsValid() const
    {
        // Bounds are kept as given and not swapped, so a reversed range such as rows 2 to 1 is
        // invalid too.
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol;
    }
    bool InRange(int row, int col) const
    {
        // The validity test comes first because a default range would otherwise contain the
        // default cell (-1, -1).
        return IsValid() && row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }

private:
    int m_nMinRow = -1;
    int m_nMinCol = -1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
};

} // namespace lib::mfcgridctrl
