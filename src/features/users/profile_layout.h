#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The profile's arrangement for the width its content gets: compact sections below 600, one column of
// cards from 600, two columns from 1024.
struct ProfileLayout {
    bool compact = false;
    double margin = 16;
    double gap = 16;
    int columns = 1;

    friend bool operator==(const ProfileLayout&, const ProfileLayout&) = default;
};

[[nodiscard]] ProfileLayout profileLayout(double width);
// The profile dialog: 600 wide from a window of 800 on, else 95 % of the window.
[[nodiscard]] double profileDialogWidth(double windowWidth);

// The same rules for QML.
class ProfileGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // compact, margin, gap, columns
    Q_INVOKABLE QVariantMap layout(double width) const;
    Q_INVOKABLE double dialogWidth(double windowWidth) const { return profileDialogWidth(windowWidth); }
};

} // namespace brixo
