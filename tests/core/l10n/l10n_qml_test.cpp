/*
 * Loads small pieces of QML whose bindings read the L10n object, then switches the language from
 * C++ and checks that the properties of the objects already loaded change with it. BindingProbe
 * supplies the two text properties that are bound.
 */
#include "core/l10n/l10n.h"
#include "qstring_printer.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

// The plugin is linked statically, so it must be imported by name, outside any namespace, for the
// engine to find the module.
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

class L10nQmlTest : public testing::Test {
protected:
    // Runs before the first fixture, and so its m_engine, is built. The variables are static
    // because QCoreApplication keeps using argc and argv after its constructor.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "l10n_qml_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    std::unique_ptr<QObject> load(const QByteArray& body) {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData("import Brixo.L10n\nimport Brixo.L10nTest\nBindingProbe {\n" + body + "\n}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        // A QML error gives a null object and is only recorded here, so callers assert the result
        // before using it.
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    QQmlEngine m_engine;
};

TEST_F(L10nQmlTest, BindingsFollowTheCurrentLanguage) {
    setCurrentLanguage(AppLanguage::es);
    const auto plain = load("text: L10n.t.commonAccept\nother: L10n.localeName");
    const auto message = load("text: L10n.t.imagesCountReorder(2)\nother: L10n.t.sArg02(2)");
    ASSERT_TRUE(plain && message);
    EXPECT_EQ(plain->property("text").toString(), QStringLiteral("Aceptar"));
    EXPECT_EQ(plain->property("other").toString(), QStringLiteral("es"));
    EXPECT_EQ(message->property("text").toString(),
              QString::fromUtf8("2 imágenes · Arrastra para reordenar"));
    // The number 2 from QML arrives as a real and is therefore written "2.0".
    EXPECT_EQ(message->property("other").toString(), QString::fromUtf8("2.0 × "));

    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(plain->property("text").toString(), QStringLiteral("Accept"));
    EXPECT_EQ(plain->property("other").toString(), QStringLiteral("en"));
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("2 images · Drag to reorder"));
}

TEST_F(L10nQmlTest, AChangeFromAnotherThreadArrivesOnTheEventLoop) {
    setCurrentLanguage(AppLanguage::es);
    const auto object = load("text: L10n.t.commonAccept");
    ASSERT_TRUE(object);
    std::unique_ptr<QThread> worker(QThread::create([] { setCurrentLanguage(AppLanguage::en); }));
    worker->start();
    worker->wait();
    // The worker has finished, but its change reaches the bindings only once this thread handles
    // its events.
    QCoreApplication::processEvents();
    EXPECT_EQ(object->property("text").toString(), QStringLiteral("Accept"));
}

} // namespace
} // namespace brixo
