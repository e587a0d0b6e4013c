/*
 * Puts a masking layer between screen readers and Qt's accessible interface for text inputs. The
 * installed factory obtains Qt's interface for an input and wraps it; the wrapper forwards most
 * calls and looks at the echo mode anew on each text query, so a field that switches between
 * hidden and shown needs no new interface. Text queries on a hidden field are answered from a mask
 * built from the current length, while cursor, selection and geometry still come from Qt's
 * interface.
 */
#include "core/components/password_accessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QVariant>

namespace brixo {

namespace {

// TextInput.EchoMode: Normal, NoEcho, Password, PasswordEchoOnEdit.
constexpr int normalEcho = 0;
constexpr int noEcho = 1;

// An object without an echoMode property reads as 0 and so counts as showing its text.
bool hidesText(const QObject* object) {
    return object && object->property("echoMode").toInt() != normalEcho;
}

// What the field shows in place of its text: one mask character per character, nothing without echo.
QString maskOf(const QObject* object) {
    if (object->property("echoMode").toInt() == noEcho)
        return {};
    const QString character = object->property("passwordCharacter").toString();
    // The length is counted in UTF-16 units, the same units the text interface's offsets use, so
    // cursor and selection positions from Qt fit the mask. The asterisk stands in when the input
    // names no mask character.
    return QString(object->property("text").toString().size(), character.isEmpty() ? QChar(u'*') : character.front());
}

// Qt's interface of the input, unchanged while it shows its text; while it hides it, the text is read from
// the mask, with the whole mask as the one word, line and sentence (spaces are not told apart).
class PasswordAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    // Takes over an interface that must not be null: the methods below use it without a check, and
    // the destructor removes it.
    explicit PasswordAccessible(QAccessibleInterface* standard)
        : m_standard(standard) {}
    ~PasswordAccessible() override {
        // Qt's interface was registered for the same object when it was made; it goes with this one.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_standard));
    }

    bool isValid() const override { return m_standard->isValid(); }
    QObject* object() const override { return m_standard->object(); }
    QWindow* window() const override { return m_standard->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return m_standard->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_standard->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_standard->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_standard->parent(); }
    QAccessibleInterface* child(int index) const override { return m_standard->child(index); }
    int childCount() const override { return m_standard->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_standard->indexOfChild(child); }
    // Only the value is replaced; other kinds of text, such as the name and description, come from
    // Qt's interface even while the field is hidden.
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value && hidesText(object()) ? maskOf(object()) : m_standard->text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override { m_standard->setText(type, text); }
    QRect rect() const override { return m_standard->rect(); }
    QAccessible::Role role() const override { return m_standard->role(); }
    QAccessible::State state() const override {
        QAccessible::State state = m_standard->state();
        // Marks the field as a password for assistive tools under each hiding echo mode, whatever
        // Qt's own state says.
        if (hidesText(object()))
            state.passwordEdit = true;
        return state;
    }
    QColor foregroundColor() const override { return m_standard->foregroundColor(); }
    QColor backgroundColor() const override { return m_standard->backgroundColor(); }
    // Returning this object for the text interface is what routes text queries through the mask;
    // forwarding the request would hand out Qt's interface instead. The cast matters because the
    // result is a void pointer: with two base classes, the text part lies at a different address
    // from the object's start.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return standardText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return m_standard->interface_cast(type);
    }

    // This and the other text methods use standardText() without a null check. They rely on
    // interface_cast, which offers the text interface only when Qt's interface has one.
    void selection(int index, int* start, int* end) const override { standardText()->selection(index, start, end); }
    int selectionCount() const override { return standardText()->selectionCount(); }
    void addSelection(int start, int end) override { standardText()->addSelection(start, end); }
    void removeSelection(int index) override { standardText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { standardText()->setSelection(index, start, end); }
    int cursorPosition() const override { return standardText()->cursorPosition(); }
    void setCursorPosition(int position) override { standardText()->setCursorPosition(position); }
    // The end is exclusive: 1 to 3 gives two mask characters.
    QString text(int start, int end) const override {
        return hidesText(object()) ? maskOf(object()).mid(start, end - start) : standardText()->text(start, end);
    }
    // Before a character lies the one at offset - 1, so offset 0 gives nothing. For words, lines
    // and larger units the mask is one single span with nothing before it, which the -1 expresses.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!hidesText(object()))
            return standardText()->textBeforeOffset(offset, type, start, end);
        return maskedSpan(type == QAccessible::CharBoundary ? offset - 1 : -1, type, start, end);
    }
    // Mirrors textBeforeOffset: with five mask characters, offset 3 gives the one at 4, and offset
    // 4 gives nothing.
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!hidesText(object()))
            return standardText()->textAfterOffset(offset, type, start, end);
        return maskedSpan(type == QAccessible::CharBoundary ? offset + 1 : -1, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!hidesText(object()))
            return standardText()->textAtOffset(offset, type, start, end);
        return maskedSpan(offset, type, start, end);
    }
    // Has to agree with the mask that text() cuts from, so a field without echo reports 0
    // characters even when it holds some.
    int characterCount() const override {
        return hidesText(object()) ? int(maskOf(object()).size()) : standardText()->characterCount();
    }
    QRect characterRect(int offset) const override { return standardText()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return standardText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { standardText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return standardText()->attributes(offset, start, end);
    }

private:
    QAccessibleTextInterface* standardText() const { return m_standard->textInterface(); }

    // One mask character at `offset` for a character; the whole mask for any other span (a negative offset
    // for the span before or after the whole one: none).
    QString maskedSpan(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const QString mask = maskOf(object());
        *start = *end = -1;
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset >= mask.size())
                return {};
            *start = offset;
            *end = offset + 1;
            return mask.mid(offset, 1);
        }
        // The offset just past the last character is accepted here, unlike for single characters,
        // as the cursor often stands there: with five characters, offset 5 still gives the span 0
        // to 5.
        if (offset < 0 || offset > mask.size())
            return {};
        *start = 0;
        *end = int(mask.size());
        return mask;
    }

    QAccessibleInterface* m_standard;
};

// Returning null lets Qt go on to its other factories. Qt asks with the object's class name and
// then those of its base classes, so types derived from the text input are matched by the base
// name as well.
QAccessibleInterface* passwordAwareFactory(const QString& className, QObject* object) {
    // Qt's interface is asked for from inside this factory: it must not answer that question itself.
    static thread_local bool askingQt = false;
    if (askingQt || !object || className != QLatin1String("QQuickTextInput"))
        return nullptr;
    askingQt = true;
    // This call runs through the installed factories again and re-enters this function; the flag
    // makes the inner call decline, so that Qt's own interface is found instead of endless
    // recursion.
    QAccessibleInterface* standard = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    return standard ? new PasswordAccessible(standard) : nullptr;
}

} // namespace

void installPasswordAccessibility() {
    // Qt tries the factory installed last first, so this one is asked before those already there.
    QAccessible::installFactory(passwordAwareFactory);
}

} // namespace brixo
