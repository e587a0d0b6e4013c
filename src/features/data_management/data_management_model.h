#pragma once

#include "features/data_management/data_set.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace brixo {

class AppLocalizations;
class DataExports;
class RepositoryProviders;

// The data-management screen's tiles: the four sections with their data sets in screen order, each tile
// loading its data set, then offering to retry a failed read or to export. "Exportar" reads the data set
// again, so the dialog's count and the file hold what is stored at that moment.
class DataManagementModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::DataExports* exports READ exports WRITE setExports NOTIFY exportsChanged)
    // Per section: title, icon and its tiles (index, key, icon, title, subtitle).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    // Per tile index: "loading", "error" or "loaded".
    Q_PROPERTY(QStringList states READ states NOTIFY statesChanged)

public:
    enum Format { Csv = int(DataExportFormat::csv), Xls = int(DataExportFormat::xls) };
    Q_ENUM(Format)

    explicit DataManagementModel(QObject* parent = nullptr);

    [[nodiscard]] RepositoryProviders* repositories() const;
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] DataExports* exports() const;
    void setExports(DataExports* exports);
    [[nodiscard]] QVariantList sections() const;
    [[nodiscard]] QStringList states() const { return m_states; }

    // Reads the tile's data set again after a failure.
    Q_INVOKABLE void retry(int tile);
    // Reads the tile's data set again, then asks for the format with formatRequested.
    Q_INVOKABLE void requestExport(int tile);
    // Exports the data set of the tile's last read in the chosen format.
    Q_INVOKABLE void exportAs(int tile, int format);

    [[nodiscard]] static const std::vector<QString>& tileKeys();
    [[nodiscard]] static QString tileTitle(const AppLocalizations& texts, int tile);

signals:
    void repositoriesChanged();
    void exportsChanged();
    void sectionsChanged();
    void statesChanged();
    void formatRequested(int tile, const QString& message);
    void exported(int tile, const QString& message);
    void exportFailed(int tile, const QString& message);

private:
    void loadAll();
    QCoro::Task<bool> load(int tile);
    QCoro::Task<> loadThenAsk(int tile);
    QCoro::Task<> runExport(int tile, DataExportFormat format);
    void setState(int tile, const QString& state);

    QPointer<RepositoryProviders> m_repositories;
    QPointer<DataExports> m_exports;
    QStringList m_states;
    std::vector<DataSet> m_dataSets;
    std::vector<int> m_reads;
};

} // namespace brixo
