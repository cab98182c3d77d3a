#pragma once

#include "core/ports/frontmostapp.h"
#include "platform/linux/atspisession.h"

// The window in front on Wayland, where the protocol tells a program nothing
// of other programs' windows. sway names its focused window, the window's
// process and title over its IPC socket. Elsewhere the accessibility tree
// does: the one shown frame the desktop marked active, read before this
// program shows anything of its own. With accessibility off nothing can
// tell; the answer then names no process, so that capturing asks for
// accessibility first. Any thread may ask.
class WaylandFrontmostApp : public FrontmostApp {
public:
    explicit WaylandFrontmostApp(AtspiSession::Limits limits = {});

    std::optional<FrontmostApplication> frontmost() const override;

    // What sway's tree (GET_TREE's JSON) names focused; none when no
    // window is.
    static std::optional<FrontmostApplication> fromSwayTree(const QByteArray &tree);

private:
    std::optional<FrontmostApplication> fromAccessibility() const;

    AtspiSession::Limits m_limits;
};
