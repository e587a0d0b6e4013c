/*
 * Checks how key presses turn into barcodes at three levels: the key mapping functions called
 * directly, a listener on a screen's focus scope, and a code-entry dialog. Both fixtures build a
 * QML scene from source text in SetUp and wait for the focus to settle before a test runs, because
 * keys sent to the window go to the item that holds the active focus. Listener results arrive
 * through a signal, dialog results through a QML property that the test reads back. Several
 * listener tests depend on real pauses between keys, so they wait on the clock.
 */
#include "features/barcode/barcode_key_map.h"
#include "features/barcode/barcode_keyboard_listener.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Static QML plugins have to be imported by the executable that uses them; without these lines the
// QML imports of the scenes below would not resolve in a static build.
Q_IMPORT_QML_PLUGIN(Brixo_BarcodePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

struct KeyCase {
    int key;
    QString text;
    // nullopt means the key gives no code character.
    std::optional<QChar> expected;
};

TEST(BarcodeKeyMapTest, ScannerKeysBecomeCodeCharactersAndOthersNone) {
    // Rows with empty text show that the key code alone is enough: Key_3 without text still gives
    // '3'. Letters come out upper-cased whatever the text holds, so "a" gives 'A'. Text still
    // matters when present, as the last row shows: Key_C carrying a control character gives
    // nothing.
    const KeyCase cases[] = {
        {Qt::Key_7, "7", u'7'},
        {Qt::Key_0, "0", u'0'},
        {Qt::Key_3, {}, u'3'},
        {Qt::Key_A, "a", u'A'},
        {Qt::Key_Z, "Z", u'Z'},
        {Qt::Key_Q, {}, u'Q'},
        {Qt::Key_Minus, "-", u'-'},
        {Qt::Key_Period, ".", u'.'},
        {Qt::Key_Underscore, "_", u'_'},
        {Qt::Key_Slash, "/", u'/'},
        {Qt::Key_Plus, "+", u'+'},
        {Qt::Key_Dollar, "$", u'$'},
        {Qt::Key_Percent, "%", u'%'},
        {Qt::Key_Asterisk, {}, u'*'},
        {Qt::Key_Space, " ", u' '},
        {Qt::Key_Comma, ",", std::nullopt},
        {Qt::Key_Ntilde, "ñ", std::nullopt},
        {Qt::Key_Adiaeresis, {}, std::nullopt},
        {Qt::Key_Tab, "\t", std::nullopt},
        {Qt::Key_Shift, {}, std::nullopt},
        {Qt::Key_Left, {}, std::nullopt},
        {Qt::Key_F5, {}, std::nullopt},
        {Qt::Key_C, "\x03", std::nullopt}, // Ctrl+C is a shortcut, not a letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(barcodeCharacter(c.key, c.text), c.expected)
            << "key " << c.key << " " << c.text.toStdString();
    // Ending a code and giving a character are separate questions: Return ends the code and yields
    // no character, although it carries the text "\r".
    EXPECT_TRUE(endsBarcode(Qt::Key_Return));
    EXPECT_TRUE(endsBarcode(Qt::Key_Enter));
    EXPECT_FALSE(barcodeCharacter(Qt::Key_Return, "\r"));
}

// A key code together with the text it produces, given explicitly so that a test controls both.
struct Key {
    Qt::Key key;
    QString text;
};

Key enter() {
    return {Qt::Key_Return, "\r"};
}

// A typed character as a keyboard sends it.
std::vector<Key> typed(const QString& text) {
    std::vector<Key> keys;
    for (const QChar c : text) {
        // ñ is outside ASCII, so its key code is named by hand instead of going through
        // asciiToKey.
        if (c == u'ñ')
            keys.push_back({Qt::Key_Ntilde, c});
        else
            keys.push_back({static_cast<Qt::Key>(QTest::asciiToKey(c.toLatin1())), c});
    }
    return keys;
}

// A screen with the listener on its focus scope, a search field inside it and, around it, an item that
// counts the keys the screen let through.
class BarcodeListenerTest : public testing::Test {
protected:
    // Keys.onPressed on the outer item sees a key after the screen has left it unaccepted, because
    // Qt Quick passes such events on to the parent. That is what makes passedCount a measure of
    // the keys the listener did not consume.
    void SetUp() override {
        m_window = m_harness.show("import Brixo.Barcode",
                                  "Item {\n"
                                  "  id: outer; objectName: 'outer'; anchors.fill: parent\n"
                                  "  property int passedCount: 0\n"
                                  "  property int lastPassed: 0\n"
                                  "  Keys.onPressed: event => { passedCount++; lastPassed = event.key }\n"
                                  "  FocusScope {\n"
                                  "    id: screen; objectName: 'screen'; anchors.fill: parent\n"
                                  "    BarcodeKeyboardListener { objectName: 'listener'; target: screen }\n"
                                  "    TextField { objectName: 'search'; width: 200 }\n"
                                  "  }\n"
                                  "}",
                                  {});
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(m_window);
        m_screen = m_window->findChild<QQuickItem*>("screen");
        m_outer = m_window->findChild<QQuickItem*>("outer");
        auto* listener = m_window->findChild<BarcodeKeyboardListener*>("listener");
        ASSERT_TRUE(m_screen && m_outer && listener);
        QObject::connect(listener, &BarcodeKeyboardListener::codeScanned,
                         [this](const QString& code) { m_codes.append(code); });
        // The listener takes the focus itself once the screen is drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->activeFocusItem() == m_screen; }, test::loadedWaitMs));
    }

    void press(const std::vector<Key>& keys) {
        // Click sends a press and then a release. The outer item handles presses alone, so one key
        // adds at most one to passedCount.
        for (const Key& key : keys)
            QTest::sendKeyEvent(QTest::Click, m_window.get(), key.key, key.text, Qt::NoModifier);
    }
    // The count grows for the whole test and is never reset, so a caller compares it with a value
    // read earlier.
    [[nodiscard]] int passed() const { return m_outer->property("passedCount").toInt(); }

    test::ScreenHarness m_harness;
    // Declared after the harness, so it is destroyed before it. The two raw pointers below refer
    // to items of this window's scene and must not be used once it is gone.
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_screen = nullptr;
    QQuickItem* m_outer = nullptr;
    QStringList m_codes;
};

TEST_F(BarcodeListenerTest, EnterEndsACodeAtOnce) {
    struct Case {
        QString keys;
        QStringList codes;
        // How many of the presses, the final Enter included, reach the outer item.
        int passedKeys;
    };
    const Case cases[] = {
        {"7501234567890", {"7501234567890"}, 0},
        {" abc-1 ", {"ABC-1"}, 0}, // letters upper-cased, blanks trimmed at both ends only
        {"a b/2", {"A B/2"}, 0},   // a blank inside stays
        {"", {}, 0},               // Enter alone is consumed and delivers nothing
        {"1,ñ2", {"12"}, 2},       // comma and ñ are dropped and reach the screen
    };
    for (const auto& c : cases) {
        m_codes.clear();
        const int before = passed();
        std::vector<Key> keys = typed(c.keys);
        keys.push_back(enter());
        press(keys);
        EXPECT_EQ(m_codes, c.codes) << c.keys.toStdString();
        EXPECT_EQ(passed() - before, c.passedKeys) << c.keys.toStdString();
        // Longer than the 100 ms pause that ends a code without Enter, so a timer left running by
        // the earlier keys would have delivered by now.
        QTest::qWait(150);
        EXPECT_EQ(m_codes, c.codes) << "the pause must not deliver again: " << c.keys.toStdString();
    }
    // The last case sends 1 , ñ 2 and Enter. The 2 and the Enter are consumed, so ñ is the last
    // key that got through.
    EXPECT_EQ(m_outer->property("lastPassed").toInt(), Qt::Key_Ntilde);
}

TEST_F(BarcodeListenerTest, WithoutEnterTheCodeComesAfterThePause) {
    press(typed("750123456789"));
    // Started before the last key, whose press starts the pause: the code can come no sooner than 100 ms
    // from here, however long the press takes on a loaded machine.
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    press(typed("0"));
    // Thirteen digits alone deliver nothing at the moment of the last press.
    EXPECT_TRUE(m_codes.isEmpty());
    // The 20 seconds are just an upper bound for a slow machine; the wait returns as soon as a
    // code arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_codes.isEmpty(); }, 20000));
    EXPECT_GE(sinceLastKey.elapsed(), 100);
    EXPECT_EQ(m_codes, QStringList{"7501234567890"});
}

TEST_F(BarcodeListenerTest, KeysTypedSlowlyBecomeCodesOfTheirOwn) {
    press(typed("a"));
    // 300 ms is well past the pause, so "A" is delivered before the 1 arrives and the two never
    // join into "A1".
    QTest::qWait(300);
    press(typed("1"));
    QTest::qWait(300);
    EXPECT_EQ(m_codes, (QStringList{"A", "1"}));
}

TEST_F(BarcodeListenerTest, AFocusedTextFieldKeepsTheScannersKeys) {
    auto* search = m_window->findChild<QQuickItem*>("search");
    // The field lies inside the focus scope the listener targets, so taking the focus here decides
    // who gets the keys. The text stays "abc1" in lower case, which shows that it did not pass
    // through the key mapping.
    search->forceActiveFocus();
    std::vector<Key> keys = typed("abc1");
    keys.push_back(enter());
    press(keys);
    QTest::qWait(150);
    EXPECT_TRUE(m_codes.isEmpty());
    EXPECT_EQ(search->property("text").toString(), "abc1");
}

// The code-entry dialog, opened in a window of its own.
class BarcodeScannerDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Each codeEntered signal replaces codes with a longer array, so the list keeps the codes
        // of several openings in order.
        m_window = m_harness.show("import Brixo.Barcode",
                                  "BarcodeScannerDialog { id: dialog; objectName: 'dialog'\n"
                                  "  property var codes: []\n"
                                  "  onCodeEntered: code => codes = codes.concat([code])\n"
                                  "  Component.onCompleted: openFresh() }",
                                  {}, {400, 500});
        ASSERT_TRUE(m_window);
        m_dialog = m_window->findChild<QObject*>("dialog");
        ASSERT_TRUE(m_dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->property("opened").toBool(); }, test::loadedWaitMs));
        m_field = test::ScreenHarness::find(*m_window, "scannerCode");
        ASSERT_TRUE(m_field);
        // type() sends keys to the window and not to the field, so the characters would be lost if
        // a test began before the field had the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_field->hasActiveFocus(); }, test::loadedWaitMs));
    }

    void type(const QString& text) {
        // toLatin1 limits the text to Latin-1 characters; others would not arrive as typed.
        for (const QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    void click(const char* name) {
        auto* button = test::ScreenHarness::find(*m_window, name);
        // A fatal assertion returns from this helper alone: the test is marked as failed but goes
        // on after the call.
        ASSERT_TRUE(button);
        // Invokes the button's signal by name, so no mouse position or hit area is involved.
        QMetaObject::invokeMethod(button, "activated");
    }
    [[nodiscard]] QStringList codes() const { return m_dialog->property("codes").toStringList(); }
    [[nodiscard]] bool isOpen() const { return m_dialog->property("opened").toBool(); }

    test::ScreenHarness m_harness;
    std::unique_ptr<QQuickWindow> m_window;
    QObject* m_dialog = nullptr;
    QQuickItem* m_field = nullptr;
};

TEST_F(BarcodeScannerDialogTest, EnterOrConfirmGivesTheTrimmedCode) {
    type("  abc-1 ");
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    EXPECT_EQ(codes(), QStringList{"abc-1"}); // typed by hand: no upper-casing
    // The close has to finish before the dialog is reopened; otherwise the next wait for isOpen()
    // could be met by the first opening.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, test::loadedWaitMs));

    QMetaObject::invokeMethod(m_dialog, "openFresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(); }, test::loadedWaitMs));
    // Reopening clears the code entered before.
    EXPECT_EQ(m_field->property("text").toString(), "");
    type("7501");
    click("scannerConfirm");
    EXPECT_EQ(codes(), (QStringList{"abc-1", "7501"}));
}

TEST_F(BarcodeScannerDialogTest, ABlankCodeKeepsTheDialogOpenAndCancelGivesNone) {
    type("   ");
    // Enter and the confirm button are both tried, since either one could accept blanks on its own
    // path.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    click("scannerConfirm");
    // Gives the dialog time to close if one of the two had been accepted; checking at once could
    // pass too early.
    QTest::qWait(100);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(codes().isEmpty());

    click("scannerCancel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, test::loadedWaitMs));
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
