// A window as the toolkit would describe it to screen readers: a frame with a
// START button and a label, kept as plain data the tests change at will.
#pragma once

#include <atomic>
#include <map>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit::access::testing {

inline constexpr NodeId FrameNode = 1;
inline constexpr NodeId StartNode = 2;
inline constexpr NodeId LabelNode = 3;

class FakeAccessibleTree : public AccessibleTree {
public:
    FakeAccessibleTree() {
        nodes_[FrameNode] = {Role::Frame,
                             "Pellamo",
                             "Best: Lv.3  Speed: 5",
                             {State::Enabled, State::Sensitive, State::Showing, State::Visible, State::Active},
                             "",
                             {100, 50, 145, 145}};
        nodes_[StartNode] = {
            Role::PushButton,
            "START",
            "",
            {State::Enabled, State::Sensitive, State::Showing, State::Visible, State::Focusable, State::Focused},
            "click",
            {150, 100, 45, 45}};
        nodes_[LabelNode] = {Role::Label, "Best: Lv.3  Speed: 5", "", {State::Enabled, State::Showing, State::Visible},
                             "",          {102, 180, 100, 12}};
    }

    std::string ApplicationName() const override { return "pellamo-test"; }
    std::optional<NodeView> View(NodeId node) const override {
        if (node == ApplicationNode) return NodeView{Role::Application, ApplicationName(), "", {}, "", {}};
        const auto found = nodes_.find(node);
        if (found == nodes_.end()) return std::nullopt;
        return found->second;
    }
    std::vector<NodeId> Children(NodeId node) const override {
        if (node == ApplicationNode) return {FrameNode};
        if (node == FrameNode) return {StartNode, LabelNode};
        return {};
    }
    NodeId Parent(NodeId node) const override { return node == StartNode || node == LabelNode ? FrameNode : 0; }
    bool DoAction(NodeId node) override {
        if (node != StartNode) return false;
        ++starts;
        return true;
    }

    NodeView& Node(NodeId node) { return nodes_.at(node); }

    // Clicks on START that reached the tree, counted on any thread.
    std::atomic<int> starts{0};

private:
    std::map<NodeId, NodeView> nodes_;
};

}  // namespace pellamo::toolkit::access::testing
