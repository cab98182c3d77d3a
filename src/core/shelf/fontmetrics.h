#pragma once

#include <QStringView>

// Text measurement for the shelf's layout: Qt's font metrics in the windows, a
// fixed advance in tests.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual double width(QStringView text) const = 0;
    virtual double ascent() const = 0;
    // Positive, below the baseline.
    virtual double descent() const = 0;
    virtual double leading() const = 0;
};
