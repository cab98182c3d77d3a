#pragma once

#include "core/ports/accessibilityreader.h"

#include <QRect>
#include <QString>

#include <memory>

class AtspiSession;

// An object of an application's accessibility tree, named by the
// application's connection on the accessibility bus and the object's path.
class AtspiElement : public AccessibleElement {
public:
    AtspiElement(std::shared_ptr<AtspiSession> session, QString service, QString path);

    AccessibleRole role() const override;
    QString identifier() const override;
    QString description() const override;
    QString name() const;
    // Where the element is on the screen.
    std::optional<QRect> extents() const;
    std::optional<QString> value() const override;
    std::optional<QString> url() const override;
    QList<std::shared_ptr<const AccessibleElement>> children() const override;

    // The platform's role number; none when it cannot be read.
    std::optional<uint> roleNumber() const;
    // The state bits; none when they cannot be read or the object is gone.
    std::optional<quint64> states() const;
    QList<std::shared_ptr<const AtspiElement>> childElements() const;
    const QString &service() const { return m_service; }

private:
    std::optional<QString> textProperty(const QString &name) const;
    std::optional<QString> documentAddress() const;

    std::shared_ptr<AtspiSession> m_session;
    QString m_service;
    QString m_path;
};
