/*
 * Checks that Set2DProtection hangs a child with a 2D box collider of the requested size on a
 * dialog, at the dialog's own origin.
 */
#include "ui/widgets/ClickProtection2d.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class ClickProtection2dTest : public ScreenWorldTest
{
};

TEST_F(ClickProtection2dTest, ProtectionCoversItsParentsOriginWherever)
{
    engine::Object& dialog = World().CreateObject("dialog");
    dialog.SetLocalPosition({300, -120, 4});
    ClickProtection2d* protection = ClickProtection2d::Set2DProtection(dialog, {500, 260});
    ASSERT_NE(protection, nullptr);
    EXPECT_EQ(protection->GetObject().Name(), "ClickProtection2d");
    EXPECT_EQ(protection->GetObject().Parent(), &dialog);
    // The position is local, so zero keeps the protection on the dialog although the dialog itself
    // is moved to (300, -120, 4).
    EXPECT_EQ(protection->GetObject().LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(protection->Collider()->size, engine::Vec2(500, 260));
}

} // namespace
} // namespace pelluvia::test
