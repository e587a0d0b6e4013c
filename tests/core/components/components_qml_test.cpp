#include "core/forms/form_group.h"
#include "core/theme/brixo_theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

QStringList& warnings() {
    static QStringList list;
    return list;
}

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // XDG_RUNTIME_DIR is unset on CI machines; that notice is the platform's, not ours.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths")))
        warnings().append(message);
}

class ComponentsQmlTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "components_qml_test";
        static char* argv[] = {name, nullptr};
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Left alive to the end: tearing the GUI down during static destruction crashes in Qt's post
        // routines.
        new QGuiApplication(argc, argv);
        qInstallMessageHandler(collectWarnings);
    }

    void SetUp() override {
        warnings().clear();
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
            for (const auto& error : errors)
                warnings().append(error.toString());
        });
    }

    // Shows the QML in a window and lets it lay out and render.
    std::unique_ptr<QQuickWindow> show(const QByteArray& qml) {
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Brixo.Components\nimport Brixo.Theme\n"
            "ApplicationWindow { width: 800; height: 600; visible: true\n" +
                qml + "\n}",
            QUrl(QStringLiteral("qrc:/test.qml")));
        if (component.isError()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QTest::qWait(20);
        }
        return window;
    }

    static QQuickItem* find(QQuickWindow* window, const char* name) {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    QQmlEngine m_engine;
};

TEST_F(ComponentsQmlTest, EveryComponentLoadsWithoutWarningsInBothThemes) {
    const char* snippets[] = {
        "BrixoIcon { code: 62124 }",
        "BrixoIcon { code: -2; size: 20 }",
        "BrixoIcon { code: -14; color: 'red' }",
        "NamedIcon { name: 'close' }",
        "BrixoButton { text: 'Ghost'; variant: BrixoButton.Ghost }",
        "BrixoPrimaryButton { text: 'Save'; iconName: 'check'; loading: true }",
        "BrixoDeleteButton { text: 'Delete' }",
        "BrixoContainer { Text { text: 'x' } }",
        "BrixoOutlinerContainer { Text { text: 'x' } }",
        "BrixoFilterChip { label: 'Today'; selected: true }",
        "SectionLabel { iconName: 'place'; text: 'Areas' }",
        "BrixoLogo {}",
        "BrixoTextInput { width: 300; label: 'Name'; password: true }",
        "BrixoNumberInput { width: 300; label: 'Amount'; prefix: '$' }",
        "EmptyState { title: 'None'; message: 'Nothing yet'; actionLabel: 'Add'; hasAction: true }",
        "ErrorState { title: 'Failed'; message: 'Locked'; canRetry: true }",
        "EmptyInfo { text: 'No results' }",
        "CopyableId { identifier: 'abc' }",
        "ResponsiveFloatingButton { label: 'Create' }",
        "ResponsiveKpiGrid { width: 500; tiles: [Rectangle { implicitHeight: 10 }, Rectangle { "
        "implicitHeight: 10 },"
        " Rectangle { implicitHeight: 10 }] }",
        "InfoIcon { title: 't'; message: 'm' }",
        "SnackbarHost { Component.onCompleted: show('Saved', SnackbarHost.Success) }",
        "DialogScrollableContent { Text { text: 'body' } }",
        "ResponsiveDialog { title: 'Dialog'; subtitle: 'Sub'; Component.onCompleted: open()\n"
        " Text { text: 'body' }\n actions: [ BrixoPrimaryButton { text: 'OK' } ] }",
    };
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        for (const char* snippet : snippets) {
            SCOPED_TRACE(testing::Message() << mode << ": " << snippet);
            warnings().clear();
            const auto window = show(snippet);
            EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
        }
    }
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
}

TEST_F(ComponentsQmlTest, NumberInputFiltersTypingAndSteps) {
    FormGroup form;
    auto* amount = form.addControl(QStringLiteral("amount"));
    const auto window = show("BrixoNumberInput { objectName: 'input'; width: 400 }");
    ASSERT_TRUE(window);
    auto* input = find(window.get(), "input");
    ASSERT_TRUE(input);
    input->setProperty("control", QVariant::fromValue(static_cast<QObject*>(amount)));
    auto* field = qvariant_cast<QQuickItem*>(input->property("field"));
    field->forceActiveFocus();

    QTest::keyClick(window.get(), Qt::Key_Period);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0."));
    for (const char digit : {'9', '9', '9'})
        QTest::keyClick(window.get(), digit);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0.99"));
    QTest::keyClick(window.get(), Qt::Key_Comma);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("0.99")) << "a second separator is refused";
    EXPECT_DOUBLE_EQ(amount->value().toDouble(), 0.99);

    amount->setValue(2.75);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("2.75"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComponentsQmlTest, GalleryScreenshotsInBothThemes) {
    QImage shots[2];
    int i = 0;
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        warnings().clear();
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
        std::unique_ptr<QObject> gallery(component.create());
        ASSERT_TRUE(gallery) << component.errorString().toStdString();
        QQuickWindow window;
        window.resize(900, 760);
        qobject_cast<QQuickItem*>(gallery.get())->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        shots[i] = window.grabWindow();
        ASSERT_FALSE(shots[i].isNull());
        shots[i].save(
            QDir::current().filePath(QStringLiteral("gallery_%1.png").arg(QString::fromLatin1(mode))));
        EXPECT_TRUE(warnings().isEmpty()) << mode << ": " << warnings().join(QLatin1Char('\n')).toStdString();
        ++i;
    }
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_EQ(shots[0].pixelColor(2, 2), QColor(QStringLiteral("#F6FAFD")));
    EXPECT_EQ(shots[1].pixelColor(2, 2), QColor(QStringLiteral("#171C1F")));
}

} // namespace
} // namespace brixo
