/*
 * Drives EditForm through a small form whose write finishes or throws at once, so the tests need
 * no event loop. Setters change the fields, submit runs the check and then the write, and the
 * outcome arrives as a saved or failed signal. The form logs writes and signals in two lists,
 * which the tests compare as joined text.
 */
#include "core/forms/edit_form.h"
#include "core/l10n/l10n.h"
#include "core/l10n/qstring_printer.h"
#include "core/services/task_spawner.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

// A form of one text, one field marked by any touch and one marked by a change; its write succeeds or
// throws at once, so a submit settles before it returns.
class NoteForm : public EditForm {
public:
    NoteForm()
        : EditForm([](const std::exception_ptr& failure) { return "Error: " + errorText(failure); },
                   nullptr) {
        QObject::connect(this, &EditForm::saved, [this] { events << QStringLiteral("saved"); });
        QObject::connect(this, &EditForm::failed, [this](const QString& message) { events << message; });
    }

    // The fields are set directly, not through setText, touch or change, and before open, so that
    // the loaded values are the starting point and not an edit.
    void start(const QString& id, const QString& note) {
        m_note = note;
        m_pin = 0;
        m_flag = false;
        open(id);
    }
    void setNote(const QString& note) { setText(m_note, note); }
    void setPin(int pin) { touch(m_pin, pin); }
    void setFlag(bool flag) { change(m_flag, flag); }
    [[nodiscard]] QString note() const { return m_note; }

    bool writable = true;
    QString writeFailure;
    QStringList writes;
    QStringList events;

private:
    [[nodiscard]] QStringList texts() const override { return {m_note}; }
    [[nodiscard]] bool canWrite() const override { return writable; }
    [[nodiscard]] bool check() override { return requireName(m_note); }
    // The attempt is logged before the failure is thrown, so a failed write still shows in writes.
    QCoro::Task<> write() override {
        writes << (editing() ? QStringLiteral("update ") + id() : QStringLiteral("create")) +
                      QLatin1Char(' ') + m_note;
        if (!writeFailure.isEmpty())
            throw std::runtime_error(writeFailure.toStdString());
        // This makes the function a coroutine, so the throw above ends up in the returned task and
        // not straight in the caller.
        co_return;
    }

    QString m_note;
    int m_pin = 0;
    bool m_flag = false;
};

// Texts are compared with their starting value, so typing one back makes the form clean. A touch
// marks the form even with the same value, while a change marks it only when the value differs.
TEST(EditFormTest, DirtyWhileATextDiffersOrSinceAMarkedFieldWasTouched) {
    const struct {
        const char* what;
        void (*edit)(NoteForm&);
        bool dirty;
    } cases[] = {
        {"nothing", [](NoteForm&) {}, false},
        {"another text", [](NoteForm& f) { f.setNote("Tea"); }, true},
        {"the text typed back",
         [](NoteForm& f) {
             f.setNote("Tea");
             f.setNote("Coffee");
         },
         false},
        {"a touch to the same value", [](NoteForm& f) { f.setPin(0); }, true},
        {"a change to the same value", [](NoteForm& f) { f.setFlag(false); }, false},
        {"a change to another value", [](NoteForm& f) { f.setFlag(true); }, true},
        {"a touch, then the form opened again",
         [](NoteForm& f) {
             f.setPin(3);
             f.start("n1", "Coffee");
         },
         false},
    };
    for (const auto& c : cases) {
        NoteForm form;
        form.start("n1", "Coffee");
        c.edit(form);
        EXPECT_EQ(form.dirty(), c.dirty) << c.what;
    }
}

TEST(EditFormTest, SubmitChecksWritesAndSettlesOrKeepsTheValues) {
    setCurrentLanguage(AppLanguage::en);
    NoteForm form;
    // An empty id means a new entry, which write logs as "create".
    form.start({}, "  ");
    form.submit();
    EXPECT_EQ(form.events.join('|'), "Name is required");
    EXPECT_TRUE(form.writes.isEmpty()) << "a refused check writes nothing";

    form.setNote("Coffee");
    form.setPin(1);
    form.writeFailure = "disk full";
    form.submit();
    EXPECT_EQ(form.events.last(), "Error: disk full");
    EXPECT_TRUE(form.dirty()) << "a failed write keeps the values";
    EXPECT_FALSE(form.busy());

    // The note is not set again: the retry writes the values kept from the failed attempt, hence
    // "create Coffee" twice in the log.
    form.writeFailure.clear();
    form.submit();
    EXPECT_EQ(form.events.last(), "saved");
    EXPECT_FALSE(form.dirty()) << "the saved values are the new starting point";

    form.start("n7", "Tea");
    EXPECT_TRUE(form.editing());
    // Only the second of these two submits may write, so "update n7 Tea" must appear once.
    form.writable = false;
    form.submit();
    form.writable = true;
    form.submit();
    EXPECT_EQ(form.writes.join('|'), "create Coffee|create Coffee|update n7 Tea")
        << "nothing is written without what the form writes through";
}

} // namespace
} // namespace brixo
