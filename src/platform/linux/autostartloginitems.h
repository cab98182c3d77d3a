#pragma once

#include "core/ports/loginitems.h"

// Launch at login through an XDG autostart entry
// (~/.config/autostart/com.morvane.Dodazev.desktop) that starts this program.
class AutostartLoginItems : public LoginItems {
public:
    // `entryPath` empty: the standard place under XDG_CONFIG_HOME.
    explicit AutostartLoginItems(QString executable, QString entryPath = QString());

    bool isEnabled() const override;
    std::optional<QString> setEnabled(bool enabled) override;

    QString entryPath() const { return m_entryPath; }

private:
    QString m_executable;
    QString m_entryPath;
};
