// The bindings table's own rules, which a new row could break without any
// other test noticing: one input, one action.
#include <set>

#include <gtest/gtest.h>

#include "window/Bindings.h"

namespace pellamo {
namespace {

// A key or a pad button in two rows would act only as the first of them.
TEST(BindingsTest, NoKeyPadButtonOrControlIsBoundTwice) {
    std::set<int> keys, padButtons;
    std::set<const layout::Place*> controls;
    for (const Binding& binding : Bindings) {
        for (int key : binding.keys) {
            if (key == 0) continue;
            EXPECT_TRUE(keys.insert(key).second) << "key " << key << " is bound twice";
        }
        for (int button : binding.padButtons) {
            if (button == 0) continue;
            EXPECT_TRUE(padButtons.insert(button).second) << "pad button " << button << " is bound twice";
        }
        if (binding.clicked != nullptr) {
            EXPECT_TRUE(controls.insert(binding.clicked).second)
                << "the control at (" << binding.clicked->Left << ", " << binding.clicked->Top << ") is bound twice";
        }
    }
}

// Each key and pad button finds its own row; an unbound one finds none.
TEST(BindingsTest, EachInputFindsItsRow) {
    for (const Binding& binding : Bindings) {
        for (int key : binding.keys) {
            if (key == 0) continue;
            EXPECT_EQ(BindingForKey(key), &binding) << "key " << key;
        }
        for (int button : binding.padButtons) {
            if (button == 0) continue;
            EXPECT_EQ(BindingForPadButton(button), &binding) << "pad button " << button;
        }
    }
    EXPECT_EQ(BindingForKey(0), nullptr);
    EXPECT_EQ(BindingForKey('a'), nullptr);
    EXPECT_EQ(BindingForPadButton(0), nullptr);
    EXPECT_EQ(BindingForPadButton(99), nullptr);
}

}  // namespace
}  // namespace pellamo
