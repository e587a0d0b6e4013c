#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The help pages' layout rules, each over the width of the page body (not the window).
class HelpLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    [[nodiscard]] static HelpLayout* create(QQmlEngine*, QJSEngine*);

    // The manual: the section navigation beside the content from 800, a drop-down above it below that.
    Q_INVOKABLE [[nodiscard]] static bool manualWide(double bodyWidth);
    Q_INVOKABLE [[nodiscard]] static double manualColumnWidth(double bodyWidth);
    Q_INVOKABLE [[nodiscard]] static double manualNavigationWidth() { return 250; }
    // The legal index's cards, a legal document and the contact page: capped from 1024, full width below.
    Q_INVOKABLE [[nodiscard]] static double legalCardWidth(double bodyWidth);
    Q_INVOKABLE [[nodiscard]] static double legalDocumentWidth(double bodyWidth);
    Q_INVOKABLE [[nodiscard]] static double contactColumnWidth(double bodyWidth);

private:
    HelpLayout() = default;
};

} // namespace brixo
