#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

// The program on the session bus: it owns the name com.morvane.Dodazev and
// answers org.freedesktop.Application (Activate, Open, ActivateAction) at
// /com/morvane/Dodazev, so launchers activate it and a second start hands
// its files to the first.
class ApplicationService : public QObject {
    Q_OBJECT

public:
    static QString serviceName() { return QStringLiteral("com.morvane.Dodazev"); }
    static QString objectPath() { return QStringLiteral("/com/morvane/Dodazev"); }

    explicit ApplicationService(QObject *parent = nullptr);
    ~ApplicationService() override;

    std::function<void()> onActivate;
    std::function<void(const QList<QUrl> &urls)> onOpen;
    std::function<void(const QString &action)> onAction;

    enum class Registration { Registered, NameTaken, NoBus };
    // Takes the name; NameTaken when another process has it already.
    Registration registerOnSessionBus();

    // Hands files and links (or, with none, an activation) to the process
    // that owns the name; false when nobody answered.
    static bool forward(const QList<QUrl> &urls);
    // Command-line arguments as URLs: links stay links, anything else is a
    // file path made absolute.
    static QList<QUrl> urlsFromArguments(const QStringList &arguments);

private:
    bool m_registered = false;
};
