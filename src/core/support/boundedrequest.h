#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads from addresses that come from outside (a site's icon, a picture
// the user pasted): a request ends when it runs past its time, when its body
// grows past its size, or when it is redirected anywhere but to another web
// address.
namespace BoundedRequest {

// An http or https address, the only kind these requests ask.
bool isWebAddress(const QUrl &url);

struct Limits {
    std::chrono::milliseconds timeout{5000};
    qint64 maximumBody = 1 << 20;
    int maximumRedirects = 5;
};

QNetworkReply *get(QNetworkAccessManager &network, const QUrl &url, const Limits &limits);

// The body of a finished reply: none when it failed, its status was outside
// 200 to 299, or it was empty.
std::optional<QByteArray> body(QNetworkReply &reply, const Limits &limits);

} // namespace BoundedRequest
