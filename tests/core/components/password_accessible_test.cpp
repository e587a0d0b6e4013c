// What a screen reader reads from a text field that hides its text, and from one that shows it.
#include "core/components/password_accessible.h"
#include "screen_harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The QML modules are linked in as static plugins. These macros refer to their plugin classes, so
// the linker keeps them; without them an import in a snippet could find no module at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

// The space at index 2 makes two words, "se" and "cret1", so a word query gives a different answer
// for hidden and plain text. Keep every character within Latin-1, because typeInto sends each one
// as a Latin-1 key.
const QString typed = QStringLiteral("se cret1");

// One snapshot of what the accessible interface answers, so that the checks compare plain values.
// The defaults are what a failed read returns.
struct Reading {
    QString value;
    QString text;
    QString word;
    QString character;
    int characters = 0;
    bool password = false;
    QString description;
};

// Asks the same interfaces a screen reader would. A missing interface is recorded as a failure but
// does not stop the test: the caller goes on with an empty Reading.
Reading read(QQuickItem* field) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    if (!accessible || !accessible->textInterface()) {
        ADD_FAILURE() << "no text interface";
        return {};
    }
    QAccessibleTextInterface* text = accessible->textInterface();
    Reading reading;
    // The content can leave by two routes, the Value text here and the text interface below. Both
    // are read because hiding only one would still tell the password.
    reading.value = accessible->text(QAccessible::Value);
    reading.characters = text->characterCount();
    reading.text = text->text(0, reading.characters);
    int start = 0;
    int end = 0;
    // Offset 4 is the "r" inside "cret1" and offset 1 is the "e" of "se". The calls need start and
    // end as outputs, but nothing checks them.
    reading.word = text->textAtOffset(4, QAccessible::WordBoundary, &start, &end);
    reading.character = text->textAtOffset(1, QAccessible::CharBoundary, &start, &end);
    reading.password = accessible->state().passwordEdit;
    reading.description = accessible->text(QAccessible::Description);
    return reading;
}

class PasswordAccessibleTest : public testing::Test {
protected:
    // Runs once, before the first fixture and its harness are made, so the password handling is
    // installed before a field is asked for its interface.
    static void SetUpTestSuite() {
        installPasswordAccessibility();
        QAccessible::setActive(true);
    }

    // The field of the snippet, with `typed` typed into it as keys.
    QQuickItem* typeInto(QQuickWindow& window) {
        QQuickItem* field = ScreenHarness::find(window, QStringLiteral("field"));
        if (!field)
            return nullptr;
        // Key events go to the window's focus item, so the field must have focus before the first
        // key.
        field->forceActiveFocus();
        for (const QChar character : typed)
            QTest::keyClick(&window, character.toLatin1());
        // Proves that the real text arrived. Otherwise an empty field could pass for a hidden one
        // in the checks that follow.
        EXPECT_EQ(field->property("text").toString(), typed);
        return field;
    }

    ScreenHarness m_harness;
};

TEST_F(PasswordAccessibleTest, AHiddenFieldGivesItsMaskAndAShownFieldItsText) {
    // One bullet for each typed character, eight here: a masked field still tells its length, but
    // not its content.
    const QString mask(typed.size(), u'•');
    struct Case {
        const char* name;
        QByteArray field;
        QString expected;
        bool password;
    };
    // The snippets fix the mask character to the bullet so that the expected text does not depend
    // on the platform's default. NoEcho shows nothing on screen, so the reader must get an empty
    // text and a count of 0 while the field still counts as a password.
    const Case cases[] = {
        {"outlined password", "OutlinedField { objectName: 'field'; label: 'PIN'; echoMode: TextInput.Password; "
                              "passwordCharacter: '•' }",
         mask, true},
        {"form field, obscured",
         "BrixoTextInput { field.objectName: 'field'; label: 'PIN'; password: true; field.passwordCharacter: '•' }",
         mask, true},
        {"no echo", "OutlinedField { objectName: 'field'; label: 'PIN'; echoMode: TextInput.NoEcho }", QString(),
         true},
        {"plain field", "OutlinedField { objectName: 'field'; label: 'PIN' }", typed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = m_harness.show("import Brixo.Forms", c.field, {});
        ASSERT_NE(window, nullptr);
        QQuickItem* field = typeInto(*window);
        ASSERT_NE(field, nullptr);
        const Reading reading = read(field);
        EXPECT_EQ(reading.value, c.expected);
        EXPECT_EQ(reading.text, c.expected);
        EXPECT_EQ(reading.characters, c.expected.size());
        EXPECT_EQ(reading.password, c.password);
        EXPECT_EQ(reading.description, QStringLiteral("PIN"));
        if (c.password) {
            EXPECT_EQ(reading.word, c.expected) << "the mask is one word: the space is not told";
            // For the mask this is one bullet; for the empty NoEcho text mid gives an empty
            // string, so one check serves both.
            EXPECT_EQ(reading.character, c.expected.mid(1, 1));
        } else {
            EXPECT_EQ(reading.word, QStringLiteral("cret1"));
        }
    }
}

// The eye button shows the password on the screen: then a screen reader may read it too, and not after it
// hides it again.
TEST_F(PasswordAccessibleTest, ShowingThePasswordShowsItToTheReaderUntilItHidesAgain) {
    // No mask character is set here, so the exact mask is unknown and the last value check only
    // asks that it differs from the typed text.
    auto window = m_harness.show("import Brixo.Forms", "BrixoTextInput { field.objectName: 'field'; password: true }",
                                 {});
    ASSERT_NE(window, nullptr);
    QQuickItem* field = typeInto(*window);
    ASSERT_NE(field, nullptr);
    // The obscured property sits on the component around the field. setProperty returns true only
    // for a declared property, so the assertion below also proves that the parent is that
    // component.
    QQuickItem* input = field->parentItem();
    ASSERT_TRUE(input->setProperty("obscured", false));
    EXPECT_EQ(read(field).value, typed);
    EXPECT_FALSE(read(field).password);
    ASSERT_TRUE(input->setProperty("obscured", true));
    EXPECT_NE(read(field).value, typed);
    EXPECT_TRUE(read(field).password);
}

} // namespace
} // namespace brixo
