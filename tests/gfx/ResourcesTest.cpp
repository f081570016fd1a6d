/*
 * Checks the behaviour of fonts, brushes and pens, of the manager that owns them by id, and of the
 * surface on which they are selected. The resources are derived classes that count calls to
 * DeleteHandle, so a test can tell whether a setter dropped the device object or merely stored a
 * value. CSurface makes these counting resources, which lets the manager tests see that a new
 * creator really rebuilt its contents. The surface tests then cover origin and scale arithmetic,
 * selection by kind, and what happens when a resource or a surface is destroyed before the other.
 */
#include "gfx/lib/gfx/GFXResourceManager.h"
#include "gfx/lib/gfx/ImplGFX.h"
#include "gfx/lib/gfx/ImplNakedResource.h"

#include "core/lib/utils/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using lib::gfx::CGFXID;
using lib::gfx::CGFXPoint;

namespace
{

// Resources that count how often their device object is dropped.
template <class Base>
class CCounting final : public Base
{
public:
    [[nodiscard]] api::IGFXResource* Clone() const override { return lib::gfx::CloneResource(*this); }
    // The override counts and does nothing more, as these resources never hold a real device
    // object.
    void DeleteHandle() override { ++m_drops; }
    int m_drops = 0;
};
using CFont = CCounting<lib::gfx::CGFXBaseFont>;
using CBrush = CCounting<lib::gfx::CGFXBaseBrush>;
using CPen = CCounting<lib::gfx::CGFXBasePen>;

// One row of the setter table: a change applied to a known font, and how many drops it must cause.
struct SetterCase
{
    const char* name;
    std::function<void(CFont&)> change;
    int drops;
};

TEST(Resources, FontSettersDropTheDeviceObjectOnlyOnChange)
{
    // The rows compare with Arial, height 4, bold, not italic, rotation 0. A value equal to the
    // current one drops nothing, and names are compared with case, so "ARIAL" counts as a change.
    // Underline and Create store their values without a drop.
    const SetterCase cases[] = {
        {"name", [](CFont& f) { f.SetName(u"Verdana"); }, 1},
        {"same name", [](CFont& f) { f.SetName(u"Arial"); }, 0},
        {"name case", [](CFont& f) { f.SetName(u"ARIAL"); }, 1},
        {"height", [](CFont& f) { f.SetHeight(5.0); }, 1},
        {"same height", [](CFont& f) { f.SetHeight(4.0); }, 0},
        {"bold", [](CFont& f) { f.SetBold(0); }, 1},
        {"italic", [](CFont& f) { f.SetItalic(1); }, 1},
        {"colour", [](CFont& f) { f.SetColor(0x00FF0000); }, 1},
        {"underline only stores", [](CFont& f) { f.SetUnderline(1); }, 0},
        {"rotation", [](CFont& f) { f.SetRotation(12.7); }, 1},
        {"create keeps the object", [](CFont& f) { f.Create(u"Times", 9.0, 0, 1, 1, 45.0); }, 0},
    };
    for (const SetterCase& c : cases)
    {
        // A new font for every row keeps the counts apart. Create adds no drop of its own, so the
        // counter is still 0 when the change runs.
        CFont font;
        font.Create(u"Arial", 4.0, 1, 0, 0, 0.0);
        c.change(font);
        EXPECT_EQ(font.m_drops, c.drops) << c.name;
    }
}

TEST(Resources, RotationKeepsWholeDegrees)
{
    CFont font;
    font.SetRotation(12.7);
    // The fraction is cut off towards zero, so 12.7 becomes 12 and, further down, -7.9 becomes -7
    // rather than -8.
    EXPECT_DOUBLE_EQ(font.GetRotation(), 12.0);
    // The stored angle is already 12, so this is no change and the count stays at the 1 from the
    // first call.
    font.SetRotation(12.0);
    EXPECT_EQ(font.m_drops, 1);
    font.SetRotation(-7.9);
    EXPECT_DOUBLE_EQ(font.GetRotation(), -7.0);
}

TEST(Resources, CreateWithFlagsSetsBoldItalicUnderline)
{
    CFont font;
    // The flags 1 | 4 give bold and underline and leave italic off.
    EXPECT_EQ(font.CreateWithFlags(u"Verdana", 4.0, 1 | 4, 0.0), 1);
    EXPECT_EQ(font.IsBold(), 1);
    EXPECT_EQ(font.IsItalic(), 0);
    EXPECT_EQ(font.IsUnderline(), 1);
}

TEST(Resources, BrushOfNoColourIsTheNullBrush)
{
    CBrush brush;
    EXPECT_EQ(brush.GetStyle(), 0);
    // Setting no colour switches the style to 1, the null brush, and a real colour switches it
    // back to 0. Each of the two calls drops the device object once, hence the 2 below.
    brush.SetColor(lib::gfx::GFX_NO_COLOR);
    EXPECT_EQ(brush.GetStyle(), 1);
    brush.SetColor(0x0000FF00);
    EXPECT_EQ(brush.GetStyle(), 0);
    EXPECT_EQ(brush.m_drops, 2);
    brush.CreateNull();
    EXPECT_EQ(brush.GetStyle(), 1);
    EXPECT_EQ(brush.GetColor(), lib::gfx::GFX_NO_COLOR);
}

TEST(Resources, PenDefaultsAndSetters)
{
    CPen pen;
    EXPECT_DOUBLE_EQ(pen.GetWidth(), 1.0);
    pen.SetWidth(1.0);
    EXPECT_EQ(pen.m_drops, 0);
    // Unlike a font's Create, a pen's Create does drop the device object: width, colour and style
    // all change here, which makes three drops.
    pen.Create(0.5, 0x000000FF, 2);
    EXPECT_EQ(pen.GetStyle(), 2);
    EXPECT_EQ(pen.m_drops, 3);
}

TEST(Resources, CopyFromAcrossKindsCopiesOnlyFixedFlagAndId)
{
    CPen pen;
    pen.SetId(5, 0x02000000);
    pen.SetFixed(1);
    pen.SetColor(0x123456);
    CFont font;
    font.SetColor(0x000001);
    // False means that the kinds differ, not that nothing happened: the fixed flag and the id have
    // been taken over by then, while the font's own colour is untouched.
    EXPECT_FALSE(font.CopyFrom(&pen));
    EXPECT_TRUE(font.IsFixed());
    EXPECT_EQ(font.GetId(), pen.GetId());
    EXPECT_EQ(font.GetColor(), 0x000001u);
    EXPECT_FALSE(font.CopyFrom(nullptr));
}

TEST(Resources, CloneCopiesValuesWithoutId)
{
    CFont font;
    font.Create(u"Verdana", 4.0, 1, 1, 0, 30.0);
    font.SetColor(0x00112233);
    font.SetId(1, 2);
    // The clone comes back as a bare pointer that the caller owns; the unique_ptr deletes it at
    // the end of the test.
    std::unique_ptr<api::IGFXResource> clone(font.Clone());
    const auto* copy = dynamic_cast<const CFont*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), CString(u"Verdana"));
    EXPECT_DOUBLE_EQ(copy->GetHeight(), 4.0);
    EXPECT_EQ(copy->IsItalic(), 1);
    EXPECT_DOUBLE_EQ(copy->GetRotation(), 30.0);
    EXPECT_EQ(copy->GetColor(), 0x00112233u);
    // A clone starts without an id, so two objects never answer to the same one. IsSameFont
    // compares ids too, which is why the original must lose its id before the two match.
    EXPECT_EQ(copy->GetId(), CGFXID::None);
    EXPECT_FALSE(copy->IsSameFont(&font)); // ids differ
    font.ResetId();
    EXPECT_TRUE(copy->IsSameFont(&font));
}

TEST(Resources, NewIdsCarryTheKindAndDiffer)
{
    const CGFXID a = CGFXID::NewId(2);
    const CGFXID b = CGFXID::NewId(2);
    EXPECT_EQ(a.GetKind(), 2);
    EXPECT_NE(a, b);
    // The two masks differ in bits 15, 31 and 47, so equality means those three bits are clear in
    // a new id. The top byte, which holds the kind, is left out of the comparison.
    EXPECT_EQ(a.Get() & 0x00FFFFFFFFFFFFFFull, a.Get() & 0x00FF7FFF7FFF7FFFull);
}

// A surface of its own resource kinds, for the manager's creator.
class CSurface : public lib::gfx::CImplGFX<api::IGFX>
{
public:
    api::IGFXBrush* CreateBrush() override { return new CBrush; }
    api::IGFXFont* CreateFont() override { return new CFont; }
    api::IGFXPen* CreatePen() override { return new CPen; }
};

TEST(ResourceManager, AddFindAndAddWithId)
{
    lib::gfx::CGFXResourceManager manager;
    CRefPtr<api::IGFXResource> pen(manager.CreatePen());
    // Add makes the id itself and puts the kind in its top byte; that is how Find can work without
    // being told a kind.
    const std::uint64_t id = manager.Add(pen.Get());
    EXPECT_EQ(CGFXID(id).GetKind(), 2);
    EXPECT_EQ(manager.Find(id), pen.Get());
    // Naming a kind limits the search to that set, so a pen's id is not found among the brushes.
    EXPECT_EQ(manager.Find(id, 0), nullptr);
    // An id whose top byte is 5 names no set, and the lookup gives null.
    EXPECT_EQ(manager.Find((std::uint64_t{5} << 56) | 1), nullptr);
    EXPECT_EQ(manager.Add(nullptr), api::IGFXResourceManager::NoId);

    CRefPtr<api::IGFXResource> first(manager.CreateFont());
    CRefPtr<api::IGFXResource> second(manager.CreateFont());
    EXPECT_EQ(manager.AddWithId(7, first.Get(), 1), 7u);
    EXPECT_TRUE(first->IsFixed());
    // Id 7 is taken, so the second font is refused and the first keeps its place.
    EXPECT_EQ(manager.AddWithId(7, second.Get(), 0), api::IGFXResourceManager::NoId);
    EXPECT_EQ(manager.AddWithId(~0u, second.Get(), 0), api::IGFXResourceManager::NoId);
    EXPECT_EQ(manager.Find(7, 1), first.Get());
    EXPECT_EQ(manager.Remove(first.Get()), 0);
    // One reference is held by the CRefPtr and one by the manager. The refused Remove of a fixed
    // resource has not given up the manager's.
    EXPECT_EQ(first->GetRefCount(), 2);
}

TEST(ResourceManager, DataOnlyResourcesWithoutCreator)
{
    lib::gfx::CGFXResourceManager manager;
    CRefPtr<api::IGFXResource> brush(manager.CreateBrush());
    EXPECT_TRUE(brush->IsUnrealised());
    // With no creator set there is no device behind the brush: it stays a plain holder of values,
    // and realising it succeeds even with a null surface.
    EXPECT_TRUE(brush->Realise(nullptr));
    CRefPtr<api::IGFXResource> copy;
    copy = manager.Create(brush.Get());
    copy->Release(); // Create handed out one reference of its own
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetKind(), 0);
    EXPECT_EQ(copy->GetId(), CGFXID::None);
}

TEST(ResourceManager, NewCreatorRecreatesEveryResource)
{
    lib::gfx::CGFXResourceManager manager;
    auto* font = manager.CreateFont();
    font->Create(u"Verdana", 4.0, 1, 0, 0, 0.0);
    // This reference keeps the old font alive after the manager replaces it, so its state can
    // still be examined below.
    CRefPtr<api::IGFXResource> old(font);
    const std::uint64_t id = manager.Add(font);

    CSurface surface;
    // Setting a creator rebuilds the contents through the new surface: the id and the values carry
    // over to a new object, and the old one is marked as replaced. Pointers taken from the manager
    // before this call no longer name its resources.
    ASSERT_EQ(manager.SetCreator(&surface), 1);
    auto* fresh = dynamic_cast<CFont*>(manager.Find(id));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(static_cast<api::IGFXResource*>(fresh), old.Get());
    EXPECT_EQ(fresh->GetName(), CString(u"Verdana"));
    EXPECT_EQ(fresh->GetId(), id);
    EXPECT_TRUE(old->IsReplaced());
    EXPECT_FALSE(fresh->IsReplaced());
    EXPECT_EQ(old->GetRefCount(), 1); // the manager let go of it
}

TEST(Surface, OriginIsKeptInDeviceUnits)
{
    CSurface s;
    s.SetScale(4.0f);
    s.SetOrigin(CGFXPoint{10.0f, 20.0f});
    // The origin is multiplied by the scale when set and divided by it when read. 10 at scale 4 is
    // kept as 40, which reads as 20 once the scale is 2. At scale 0 the answer is 0 instead of a
    // division.
    CGFXPoint p;
    s.GetOrigin(p);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    s.SetScale(2.0f);
    s.GetOrigin(p);
    EXPECT_FLOAT_EQ(p.x, 20.0f);
    EXPECT_FLOAT_EQ(p.y, 40.0f);
    EXPECT_EQ(s.ToggleMirrorX(), 1);
    EXPECT_EQ(s.ToggleMirrorX(), 0);
    s.SetScale(0.0f);
    EXPECT_FLOAT_EQ(s.GetOriginX(), 0.0f);
}

TEST(Surface, TransformAppliesOffsetScaleOriginAndMirror)
{
    CSurface s;
    s.SetScale(4.0f);
    s.SetOrigin(CGFXPoint{2.5f, 5.0f}); // (10, 20) device units
    s.SetOffsetX(1.0f);
    s.SetOffsetY(1.0f);
    float x = 2.0f;
    float y = 3.0f;
    s.TransformPoint(x, y);
    // Offset first, then scale, then origin: (2 + 1) * 4 + 10 = 22 and (3 + 1) * 4 + 20 = 36.
    EXPECT_FLOAT_EQ(x, 22.0f);
    EXPECT_FLOAT_EQ(y, 36.0f);

    s.ToggleMirrorY();
    x = 2.0f;
    y = 3.0f;
    s.TransformPoint(x, y);
    // The mirror negates the coordinate before the offset is added, so y is (-3 + 1) * 4 + 20 =
    // 12.
    EXPECT_FLOAT_EQ(y, (-3.0f + 1.0f) * 4.0f + 20.0f);
    s.ResetOrigin(); // mirroring applies only with an active origin
    s.ResetTransform();
    x = 2.0f;
    y = 3.0f;
    s.TransformPoint(x, y);
    // With origin and offset gone the scale alone remains: 3 * 4 = 12. A mirror still in force
    // would have given -12.
    EXPECT_FLOAT_EQ(y, 12.0f);
}

TEST(Surface, SelectReturnsThePreviousResourceOfItsKind)
{
    CSurface s;
    CFont a;
    CFont b;
    CPen pen;
    EXPECT_EQ(s.SelectResource(&a), nullptr);
    EXPECT_EQ(s.SelectResource(&pen), nullptr);
    EXPECT_EQ(s.SelectResource(&b), &a);
    // Selecting null changes nothing and returns null, so it cannot be used to deselect; b is
    // still the current font.
    EXPECT_EQ(s.SelectResource(nullptr), nullptr);
    EXPECT_EQ(s.GetCurrentFont(), &b);
    EXPECT_EQ(s.SelectResource(&a), &b);
}

TEST(Surface, DestroyedResourceIsNoLongerCurrent)
{
    CSurface s;
    CPen pen;
    {
        CFont font;
        s.SelectResource(&font);
        s.SelectResource(&pen);
        EXPECT_EQ(s.GetCurrentFont(), &font);
    }
    EXPECT_EQ(s.GetCurrentFont(), nullptr);
    EXPECT_EQ(s.GetCurrentPen(), &pen);
    // Callers destroy their resources after the pass: EndDraw lets go of them.
    s.BeginDraw();
    s.SelectResource(&pen);
    s.EndDraw();
    EXPECT_EQ(s.GetCurrentPen(), nullptr);
}

TEST(Surface, ResourceOutlivingItsSurface)
{
    // The font is declared outside the block so that the surface dies first. Its destruction must
    // then no longer try to report to that surface.
    auto font = std::make_unique<CFont>();
    {
        CSurface s;
        s.SelectResource(font.get());
    }
    font.reset(); // must not reach the destroyed surface
    SUCCEED();
}

TEST(Surface, SelectByIdLooksInTheSetOfThatKind)
{
    CSurface s;
    auto* manager = s.GetResourceManager();
    CRefPtr<api::IGFXResource> pen(manager->CreatePen());
    ASSERT_EQ(manager->AddWithId(3, pen.Get(), 0), 3u);
    // Null is the previous pen, of which there was none, and does not mean failure: the pen has
    // been selected, as the next line shows. The font lookup below also returns null but selects
    // nothing.
    EXPECT_EQ(s.SelectPenById(3), nullptr);
    EXPECT_EQ(s.GetCurrentPen(), pen.Get());
    EXPECT_EQ(s.SelectFontById(3), nullptr);
    EXPECT_EQ(s.GetCurrentFont(), nullptr);
}

} // namespace
