/*
 * Edits a list of pictures held by a form control, from picked or dropped files and from move and
 * remove requests. New files become local paths, are read on a worker thread and are then
 * appended. Changes end in write(), which sets the control's value; the control's valueChanged
 * signal then comes back as imagesChanged, so the editing methods emit nothing themselves. Without
 * a control the list reads as empty and writes are dropped.
 */
#include "core/components/image_picker_model.h"

#include "core/components/memory_images.h"
#include "core/forms/form_control.h"
#include "core/services/task_spawner.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace brixo {
namespace {

// A non-empty failure marks the whole read as failed; the images are then empty.
struct ReadImages {
    QList<PlatformImage> images;
    QString failure;
};

// Off the UI thread: pictures are read whole and may be large.
ReadImages readImages(const QStringList& paths) {
    ReadImages read;
    for (const QString& path : paths) {
        QFile file(path);
        // The first file that cannot be opened discards the pictures read before it, so a batch is
        // added whole or not at all.
        if (!file.open(QIODevice::ReadOnly))
            return {{}, path + QStringLiteral(": ") + file.errorString()};
        const QByteArray bytes = file.readAll();
        read.images.append({QFileInfo(path).fileName(), bytes.size(), bytes});
    }
    return read;
}

// A URL that is not a local file gives an empty path, which addPicked() passes on and readImages()
// then reports as a failure to open.
QStringList localPaths(const QList<QUrl>& files) {
    QStringList paths;
    for (const QUrl& file : files)
        paths.append(file.toLocalFile());
    return paths;
}

} // namespace

void ImagePickerModel::setControl(FormControl* control) {
    if (m_control == control)
        return;
    // The old control is disconnected before it is replaced, otherwise its later edits would still
    // announce changes to this list.
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (m_control)
        connect(m_control, &FormControl::valueChanged, this, &ImagePickerModel::imagesChanged);
    emit imagesChanged();
}

QList<PlatformImage> ImagePickerModel::images() const {
    return m_control ? m_control->value().value<QList<PlatformImage>>() : QList<PlatformImage>{};
}

QVariantList ImagePickerModel::sources() const {
    QVariantList sources;
    for (const PlatformImage& image : images())
        sources.append(MemoryImages::sourceFor(image.bytes));
    return sources;
}

void ImagePickerModel::addPicked(const QList<QUrl>& files) {
    if (!files.isEmpty())
        spawn(append(localPaths(files)));
}

void ImagePickerModel::addDropped(const QList<QUrl>& files) {
    const QStringList kept = droppedImagePaths(localPaths(files));
    if (!kept.isEmpty())
        spawn(append(kept));
}

// The paths are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> ImagePickerModel::append(QStringList paths) {
    const QPointer<ImagePickerModel> self(this);
    const ReadImages read = co_await QtConcurrent::run(readImages, paths);
    // The field may be gone, or the list changed, while the files were read.
    if (!self)
        co_return;
    if (!read.failure.isEmpty()) {
        // A drop that cannot be read is reported like a failed pick, not left to the global handler.
        emit self->loadFailed(QStringLiteral("No se pudieron cargar las imágenes: ") + read.failure);
        co_return;
    }
    // The list is read again after the wait, so pictures added, moved or removed in the meantime
    // are kept and the new ones go behind them.
    self->write(self->images() + read.images);
}

// The target is the index the picture has afterwards: moving 0 to 2 in a, b, c gives b, c, a.
// Out-of-range or equal indexes leave the control untouched, so no change is signalled.
void ImagePickerModel::move(int from, int to) {
    QList<PlatformImage> list = images();
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return;
    list.move(from, to);
    write(list);
}

void ImagePickerModel::remove(int index) {
    QList<PlatformImage> list = images();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    write(list);
}

void ImagePickerModel::write(const QList<PlatformImage>& images) {
    if (m_control)
        m_control->setValue(QVariant::fromValue(images));
}

} // namespace brixo
