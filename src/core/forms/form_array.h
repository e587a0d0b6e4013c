#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brixo {

class FormGroup;

// An ordered list of line groups, each made and owned by the array. Any change of a line, and any line
// added or removed, is a value change of the array.
class FormArray : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/forms/form_group.h")
    QML_UNCREATABLE("Form arrays are built in C++")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY statusChanged)

public:
    explicit FormArray(QObject* parent = nullptr);

    // A line group appended at the end, its controls added by build before the change is announced.
    FormGroup* appendGroup(const std::function<void(FormGroup&)>& build = {});
    Q_INVOKABLE void removeAt(int index);
    void clear();

    [[nodiscard]] int count() const { return static_cast<int>(m_groups.size()); }
    [[nodiscard]] Q_INVOKABLE brixo::FormGroup* at(int index) const;
    [[nodiscard]] QVariantList rawValue() const;
    [[nodiscard]] bool valid() const;
    void markAllAsTouched();

signals:
    void valueChanged();
    void statusChanged();
    void countChanged();

private:
    QList<FormGroup*> m_groups;
};

} // namespace brixo
