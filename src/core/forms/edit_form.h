#pragma once

#include "core/forms/saving_form.h"

#include <QCoroTask>
#include <QStringList>
#include <utility>

namespace brixo {

// The values of an edit dialog and their save. The form that derives gives its fields, what its dirty
// state compares, its check and its write. Changed while one of its texts differs from the opening value or
// since a marked field was touched; a save that went through makes the saved values the new starting
// point, a failed one keeps them.
class EditForm : public SavingForm {
    Q_OBJECT
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)

public:
    [[nodiscard]] bool editing() const { return !m_id.isEmpty(); }
    [[nodiscard]] bool dirty() const { return m_marked || texts() != m_openedTexts; }

    // Nothing while a save runs or without what the form writes through. Values the check refuses are not
    // written; else saved() after the write, or failed(message) with the values kept.
    Q_INVOKABLE void submit();

signals:
    void opened();
    void valuesChanged();

protected:
    EditForm(FailureText failureText, QObject* parent);

    [[nodiscard]] const QString& id() const { return m_id; }
    // The values set since are those of the row `id` (empty for a new one), and the starting point.
    void open(const QString& id);
    void setText(QString& field, const QString& value);
    // A field that marks the form changed when it is set, also to the value it holds.
    template <class T> void touch(T& field, T value) {
        field = std::move(value);
        mark();
    }
    // A field that marks the form changed when it is set to another value.
    template <class T> void change(T& field, T value) {
        if (field != value)
            touch(field, std::move(value));
    }
    void mark();
    // For check(): failed(message), and false.
    [[nodiscard]] bool refuse(const QString& message);
    // For check(): a blank name is refused with its message.
    [[nodiscard]] bool requireName(const QString& name);

    // The texts compared with their opening values, always in the same order.
    [[nodiscard]] virtual QStringList texts() const = 0;
    // Whether the form has what it writes through.
    [[nodiscard]] virtual bool canWrite() const = 0;
    // Whether the values may be written; a refusal shows why itself (through refuse(), or a field's error).
    [[nodiscard]] virtual bool check() = 0;
    // A throw is the failure that failed() reports.
    [[nodiscard]] virtual QCoro::Task<> write() = 0;

private:
    void takeSavedValues() override;

    QString m_id;
    QStringList m_openedTexts;
    bool m_marked = false;
};

} // namespace brixo
