#pragma once

#include "core/forms/form_group.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <utility>

namespace brixo {

// Whether a dialog's values differ from those it was opened with: a manual flag, the raw value of a
// bound form against its snapshot, and the texts of watched text fields (any object with a "text"
// property) against the texts recorded for them.
class DirtyTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY changed)

public:
    explicit DirtyTracker(QObject* parent = nullptr);

    // The one tracker of a form group; it lives as long as the group (it is the group's child).
    [[nodiscard]] Q_INVOKABLE static brixo::DirtyTracker* forForm(brixo::FormGroup* form);

    Q_INVOKABLE void watch(const QList<QObject*>& controllers);
    Q_INVOKABLE bool mark();
    Q_INVOKABLE void reset();
    [[nodiscard]] bool isDirty() const;

signals:
    void changed();

private:
    void bindForm(FormGroup* form);
    [[nodiscard]] static QString textOf(const QObject* controller);

    bool m_marked = false;
    QPointer<FormGroup> m_form;
    QVariantMap m_snapshot;
    QList<std::pair<QPointer<QObject>, QString>> m_watched;
};

} // namespace brixo
