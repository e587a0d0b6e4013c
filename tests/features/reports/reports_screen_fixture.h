#pragma once

#include "features/payment_methods/payment_method_streams.h"
#include "features/reports/report_fixture.h"
#include "screen_harness.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace brixo::test {

// The sales tab over the fixture's payment methods.
inline const QByteArray salesView =
    "ReportsSalesView { objectName: \"view\"; anchors.fill: parent; providers: testReports; "
    "paymentMethods: testMethods }";

// The report views over the fixture's report providers, in a window of their own.
class ReportsScreensTest : public ReportTest {
protected:
    ~ReportsScreensTest() override {
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
        ScreenHarness::warnings().clear();
    }

    // A view of that type over the whole window, or any snippet that reads testReports.
    std::unique_ptr<QQuickWindow> show(const QByteArray& view, int width = 900, const char* mode = "light",
                                       int height = 900) {
        const QByteArray item = view.contains('{')
                                    ? view
                                    : view + " { objectName: \"view\"; anchors.fill: parent; providers: testReports }";
        const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                                "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\n" + item;
        return harness.show("import Brixo.Reports\nimport Brixo.Theme", body,
                            {{"testReports", QVariant::fromValue(&reports)},
                             {"testMethods", QVariant::fromValue(&methods)}},
                            {width, height});
    }
    // The shown text item of that objectName.
    static QQuickItem* shown(QQuickWindow& window, const QString& name) {
        return ScreenHarness::findShown(window.contentItem(),
                                        [&](QQuickItem* item) { return item->objectName() == name; });
    }
    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // Every shown item of that objectName, in tree order.
    static QList<QQuickItem*> allShown(QQuickWindow& window, const QString& name) {
        QList<QQuickItem*> items;
        (void)ScreenHarness::findShown(window.contentItem(), [&](QQuickItem* item) {
            if (item->objectName() == name)
                items.append(item);
            return false;
        });
        return items;
    }
    // A KPI tile's value and icon colour.
    static std::pair<QString, QColor> tile(QQuickWindow& window, const QString& name) {
        QQuickItem* card = ScreenHarness::find(window, name);
        if (!card)
            return {};
        return {textOf(ScreenHarness::findNamed(card, "kpiValue")),
                ScreenHarness::findNamed(card, "kpiIcon")->property("color").value<QColor>()};
    }
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    PaymentMethodStreams methods{providers};
    ScreenHarness harness;
    const QColor green{0x4C, 0xAF, 0x50};
    const QColor red{0xF4, 0x43, 0x36};
    const QColor orange{0xFF, 0x98, 0x00};
};

} // namespace brixo::test
