#pragma once

#include "features/shell/update_follower.h"
#include "features/shell/update_views.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The update dialog's content and buttons for the notifier's current state; rebuilt on every state change
// and language change. Without a notifier it shows the general announcement and a download button.
class UpdateDialogModel : public UpdateFollower {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool errorView READ errorView NOTIFY viewChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY viewChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY viewChanged)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY viewChanged)
    Q_PROPERTY(bool installing READ installing NOTIFY viewChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY viewChanged)
    Q_PROPERTY(bool installed READ installed NOTIFY viewChanged)
    Q_PROPERTY(bool determinate READ determinate NOTIFY progressChanged)
    Q_PROPERTY(double progress READ shownProgress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // One map per button: "action", "name", "text", "primary" and "iconName".
    Q_PROPERTY(QVariantList actions READ actions NOTIFY viewChanged)

public:
    explicit UpdateDialogModel(QObject* parent = nullptr);

    [[nodiscard]] const UpdateDialogView& view() const { return m_view; }
    [[nodiscard]] bool errorView() const { return m_view.errorView; }
    [[nodiscard]] QString errorText() const { return m_view.errorText; }
    [[nodiscard]] bool hasNotes() const { return m_view.hasNotes; }
    [[nodiscard]] QString notes() const { return m_view.notes; }
    [[nodiscard]] bool showsProgress() const { return m_view.extra == UpdateDialogExtra::progress; }
    [[nodiscard]] bool installing() const { return m_view.extra == UpdateDialogExtra::installing; }
    [[nodiscard]] bool ready() const { return m_view.extra == UpdateDialogExtra::ready; }
    [[nodiscard]] bool installed() const { return m_view.extra == UpdateDialogExtra::installed; }
    [[nodiscard]] bool determinate() const { return updateProgressDeterminate(progress()); }
    [[nodiscard]] double progress() const;
    // The progress the bar shows: whole percents.
    [[nodiscard]] double shownProgress() const;
    [[nodiscard]] QString progressText() const { return dialogProgressText(progress()); }
    [[nodiscard]] QVariantList actions() const;

    // Runs the button's operation; true when the dialog closes after it.
    Q_INVOKABLE bool activate(int action);
    // The error view's retry: the dialog closes and a new check runs.
    Q_INVOKABLE void retry();

signals:
    // Only when the content or buttons change: a download's progress reports leave the buttons be.
    void viewChanged();
    void progressChanged();

protected:
    void follow() override;

private:
    UpdateDialogView m_view;
    // -1 before the first bytes.
    int m_shownPercent = -1;
};

} // namespace brixo
