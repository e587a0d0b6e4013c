#pragma once

#include "core/components/platform_image.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class FormControl;

// The picture list of a product or ingredient form. The list lives only in the form control: every
// operation reads the control's list, builds a new one and writes it back; the first picture is the main one.
class ImagePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::FormControl* control READ control WRITE setControl NOTIFY imagesChanged)
    Q_PROPERTY(QVariantList sources READ sources NOTIFY imagesChanged)

public:
    using QObject::QObject;

    [[nodiscard]] FormControl* control() const { return m_control; }
    void setControl(FormControl* control);
    [[nodiscard]] QVariantList sources() const;
    [[nodiscard]] QList<PlatformImage> images() const;

    // Files chosen in the open dialog, read whole and appended in the dialog's order.
    Q_INVOKABLE void addPicked(const QList<QUrl>& files);
    // Dropped files: only those with an image extension, appended in drop order.
    Q_INVOKABLE void addDropped(const QList<QUrl>& files);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index);

signals:
    void imagesChanged();
    // A file could not be read; nothing was added.
    void loadFailed(const QString& message);

private:
    QCoro::Task<> append(QStringList paths);
    void write(const QList<PlatformImage>& images);

    QPointer<FormControl> m_control;
};

} // namespace brixo
