/*
 * Keeps at most one hold per CSingleLock: m_locked records it, so a repeated Lock does not nest
 * and the destructor releases only what is still held.
 */
#include "platform/base/CriticalSection.h"

CSingleLock::CSingleLock(CCriticalSection* section, bool initialLock)
    : m_section(section)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

bool CSingleLock::Lock()
{
    if (m_section == nullptr)
        return false;
    if (!m_locked)
        m_locked = m_section->Lock();
    return m_locked;
}

bool CSingleLock::Unlock()
{
    if (m_section == nullptr || !m_locked)
        return true;
    m_section->Unlock();
    m_locked = false;
    return true;
}
