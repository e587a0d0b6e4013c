/*
 * Checks the user manual's content and its search against fixed expectations. The first tests read
 * the section list of a language and compare titles, counts and module labels; the later ones run
 * queries through a search index, or drive UserManualModel, and compare the groups or rows that
 * come back. Sections and search groups are first reduced to plain titles, so that a whole result
 * can be compared in one assertion. The current language is state shared by the process: label()
 * answers in it, so tests that look labels up set it first.
 */
#include "core/help/help_content_file.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "features/user_manual/manual_content.h"
#include "features/user_manual/manual_search.h"
#include "features/user_manual/user_manual_model.h"

#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The topic titles form one flat list over the sections. Comparing it fixes the order of the
// topics, but not which section holds each one.
struct TitledLanguage {
    AppLanguage language;
    QStringList sectionTitles;
    QStringList topicTitles;
};

// The titles the manual must carry, in content order.
const TitledLanguage spanish{
    AppLanguage::es,
    {"Primeros pasos", "Navegación y roles", "Turnos de trabajo", "Panel", "Punto de venta (POS)", "Comandas",
     "Inventario", "Gestión", "Reportes", "Configuración", "Limitaciones globales"},
    {"Servidor y cliente", "Primer administrador", "Descubrimiento y conexión del cliente",
     "Navegación por dispositivo", "Menú de usuario", "Roles y módulos por defecto", "Asignación de áreas",
     "Abrir turno", "Cerrar turno", "Historial de turnos", "Resumen del día", "Buscar y escanear productos",
     "Carrito y cantidades", "Cliente y descuentos", "Impuestos activos", "Comandas y estrategias de envío",
     "Impresión pre-venta", "Cobro y ticket", "Origen de las comandas", "Agrupación y filtros",
     "Ciclo de vida y estados", "Entrega de comandas", "Reordenar comandas", "Productos", "Ingredientes",
     "Movimientos de stock", "Compras", "Mermas", "Devoluciones", "Usuarios", "Clientes", "Proveedores",
     "Gastos y categorías", "Categorías de productos", "Gastos fijos", "Métodos de pago", "Monedas", "Áreas",
     "Impuestos", "Resumen", "Ventas", "Finanzas", "Inventario", "Recomendaciones", "Transacciones",
     "Auditoría", "Historial de turnos", "Filtrado, orden y exportación", "Datos del negocio y logo",
     "Tema e idioma", "Configuración del ticket", "Servidor", "Datos", "Actualizaciones", "Soporte y legal",
     "Red y conexión", "Almacenamiento de datos", "Acceso por rol y módulo", "Turnos y stock", "Gastos fijos",
     "Impresión y compartición", "Datos: importación", "Actualizaciones por plataforma", "Proyecciones"}};

// Titles are no unique keys: "Shift history" and "Fixed expenses" each name two topics, and
// "Inventory" names both a section and a topic. The same holds for their Spanish counterparts.
const TitledLanguage english{
    AppLanguage::en,
    {"Getting started", "Navigation and roles", "Work shifts", "Dashboard", "Point of sale (POS)", "Orders",
     "Inventory", "Management", "Reports", "Settings", "Global limitations"},
    {"Server and client", "First administrator", "Client discovery and connection", "Navigation by device",
     "User menu", "Roles and default modules", "Area assignment", "Open shift", "Close shift", "Shift history",
     "Daily summary", "Search and scan products", "Cart and quantities", "Customer and discounts",
     "Active taxes", "Orders and dispatch strategies", "Pre-sale printing", "Checkout and receipt",
     "Order origin", "Grouping and filters", "Lifecycle and statuses", "Order delivery", "Reordering orders",
     "Products", "Ingredients", "Stock movements", "Purchases", "Losses", "Returns", "Users", "Customers",
     "Suppliers", "Expenses and categories", "Product categories", "Fixed expenses", "Payment methods",
     "Currencies", "Areas", "Taxes", "Summary", "Sales", "Finances", "Inventory", "Recommendations",
     "Transactions", "Audit", "Shift history", "Filtering, sorting and export", "Business details and logo",
     "Theme and language", "Receipt settings", "Server", "Data", "Updates", "Support and legal",
     "Network and connection", "Data storage", "Role and module access", "Shifts and stock", "Fixed expenses",
     "Printing and sharing", "Data: import", "Updates by platform", "Projections"}};

// With topics false this gives one title per section. With topics true it walks the sections in
// order and gives only their topics' titles, without a mark where one section ends.
QStringList titlesOf(const QList<ManualSection>& sections, bool topics) {
    QStringList titles;
    for (const ManualSection& section : sections) {
        if (!topics)
            titles.append(section.title);
        for (const ManualTopic& topic : section.topics)
            if (topics)
                titles.append(topic.title);
    }
    return titles;
}

TEST(UserManualContentTest, SpanishAndEnglishCarryTheTitlesAndTheCountsOfTheManual) {
    for (const TitledLanguage& expected : {spanish, english}) {
        // The same assertions run for both languages, so the trace puts the language code into a
        // failure message.
        SCOPED_TRACE(languageCode(expected.language).toStdString());
        const QList<ManualSection>& sections = userManualSections(expected.language);
        EXPECT_EQ(titlesOf(sections, false), expected.sectionTitles);
        EXPECT_EQ(titlesOf(sections, true), expected.topicTitles);
        // The counters start afresh for each language, so the totals below apply to one manual and
        // not to the two together.
        qsizetype steps = 0, tips = 0, limitations = 0;
        for (qsizetype i = 0; i < sections.size(); ++i) {
            // A section's position must equal the index of its id. Other tests here rely on it
            // when they read sections[enumIndex(id)] or a plain position, such as 7 for
            // management.
            EXPECT_EQ(enumIndex(sections[i].id), i);
            for (const ManualTopic& topic : sections[i].topics) {
                steps += topic.steps.size();
                tips += topic.tips.size();
                limitations += topic.limitations.size();
            }
        }
        // Both languages must reach the same three totals, so a step lost in one translation fails
        // here even when the titles still match. A step added to the manual needs adding in both
        // languages, and this number raised.
        EXPECT_EQ(steps, 210);
        EXPECT_EQ(tips, 15);
        EXPECT_EQ(limitations, 90);
    }
}

// The languages whose own manual the application holds.
QList<AppLanguage> languagesWithAManual() {
    QList<AppLanguage> languages;
    // A language counts as having a manual when the lookup gives the same language back. One for
    // which it answers with another language is left out.
    for (const AppLanguage language : supportedLanguages)
        if (help::contentLanguage(QStringLiteral("user_manual/manual"), language) == language)
            languages.append(language);
    return languages;
}

// In every language the module sections carry the module's label, so searching a module's or a role's
// label finds every topic of that section or with that chip.
TEST(UserManualContentTest, EachLanguageNamesItsModuleSectionsAndFindsItsChipsByTheirLabels) {
    // Only these six sections share their title with a module label. The other five, such as the
    // one on first steps, are not compared with a label.
    const std::pair<ManualSectionId, BrixoModules> moduleSections[] = {
        {ManualSectionId::dashboard, BrixoModules::dashboard}, {ManualSectionId::comandas, BrixoModules::comandas},
        {ManualSectionId::inventory, BrixoModules::inventory}, {ManualSectionId::management, BrixoModules::management},
        {ManualSectionId::reports, BrixoModules::reports},     {ManualSectionId::settings, BrixoModules::settings}};
    // Keeps the loop below from passing without a single check: the list must hold at least
    // English.
    ASSERT_TRUE(languagesWithAManual().contains(AppLanguage::en));
    for (const AppLanguage language : languagesWithAManual()) {
        SCOPED_TRACE(languageCode(language).toStdString());
        // Has to come before the title checks and the queries, as label() gives its text in the
        // current language.
        setCurrentLanguage(language);
        const QList<ManualSection>& sections = userManualSections(language);
        for (const auto& [id, module] : moduleSections)
            EXPECT_EQ(sections[enumIndex(id)].title, label(module));
        // The checks below look for topics by address, so the index is built from the same list
        // that the loops walk. Equal titles would not be enough, as two topics may share one.
        const ManualSearchIndex index(sections);
        // Flattens the groups of a result into the topics they point to; the section of each hit
        // is dropped.
        auto found = [&](const QString& query) {
            QList<const ManualTopic*> topics;
            for (const ManualSearchGroup& group : ManualSearch::run(index, query))
                topics.append(group.topics);
            return topics;
        };
        // The query is the section's own title, as checked just above. Each topic of the section
        // must therefore come back, whether or not its own text holds the word.
        const QList<const ManualTopic*> management = found(label(BrixoModules::management));
        for (const ManualTopic& topic : sections[enumIndex(ManualSectionId::management)].topics) {
            EXPECT_TRUE(management.contains(&topic)) << topic.title.toStdString();
        }
        // Checked in one direction only: a topic with the role's chip must be found. Further hits,
        // for instance a topic that mentions the role in its text, do not fail the test.
        for (const UserRole role : enumValues<UserRole>()) {
            const QList<const ManualTopic*> withRole = found(label(role));
            for (const ManualSection& section : sections) {
                for (const ManualTopic& topic : section.topics) {
                    if (topic.roles.contains(role)) {
                        EXPECT_TRUE(withRole.contains(&topic)) << topic.title.toStdString();
                    }
                }
            }
        }
    }
    // The loop leaves the language of its last round behind, so the tests that run later in this
    // process get Spanish back.
    setCurrentLanguage(AppLanguage::es);
}

TEST(UserManualContentTest, TheSystemValueAndLanguagesWithoutAManualGetAContentList) {
    // Compares addresses and not contents: two calls must hand out the same list object, which a
    // second reading with equal text would not do.
    EXPECT_EQ(&userManualSections(AppLanguage::es), &userManualSections(AppLanguage::es)) << "read once";
    // Only the number of sections is checked here, the same 11 that the title lists above hold.
    EXPECT_EQ(userManualSections(AppLanguage::system).size(), 11);
    EXPECT_EQ(toDiagnosticString(ManualSectionId::globalLimitations), "ManualSectionId.globalLimitations");
}

// The sections of the Spanish manual that hold results, each with its topics' titles.
using Results = QList<std::pair<QString, QStringList>>;

// The index is static, so the first call builds it and later calls from other tests reuse it. The
// callers are cases of UserManualSearchTest, whose constructor has set Spanish by then. Groups and
// topics keep the order of the search, so comparing two results also compares their order.
Results resultsFor(const QString& query) {
    static const ManualSearchIndex index(userManualSections(AppLanguage::es));
    Results results;
    for (const ManualSearchGroup& group : ManualSearch::run(index, query)) {
        QStringList topics;
        for (const ManualTopic* topic : group.topics)
            topics.append(topic->title);
        results.append({group.title, topics});
    }
    return results;
}

// Stops at the first group with that title. A section without a group gives an empty list, so a
// contains() check on it fails in the ordinary way.
QStringList topicsOfSection(const Results& results, const QString& section) {
    for (const auto& [title, topics] : results)
        if (title == section)
            return topics;
    return {};
}

class UserManualSearchTest : public testing::Test {
protected:
    // Runs before each case, so none of them depends on the language an earlier test left behind.
    UserManualSearchTest() { setCurrentLanguage(AppLanguage::es); }
};

TEST_F(UserManualSearchTest, TheSectionTitleInAnyCaseOrAccentListsTheWholeSectionAndTheChipsElsewhere) {
    // titlesOf takes a list of sections, hence the braces around the single one. Position 7 is
    // management, "Gestión" in the Spanish titles above.
    const QStringList management = titlesOf({userManualSections(AppLanguage::es)[7]}, true);
    ASSERT_EQ(management.size(), 10);
    // The result for capitals without an accent is the yardstick. Small letters, the accent and
    // surrounding blanks must each give exactly the same groups.
    const Results upper = resultsFor(QStringLiteral("GESTION"));
    for (const char* query : {"gestion", "gestión", "  Gestión  "}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(resultsFor(QString::fromUtf8(query)), upper);
    }
    // Equality asks for the whole section in content order. The next check asks only that one
    // topic is among the hits of another section.
    EXPECT_EQ(topicsOfSection(upper, QStringLiteral("Gestión")), management);
    EXPECT_TRUE(topicsOfSection(upper, QStringLiteral("Navegación y roles")).contains("Asignación de áreas"))
        << "found by its module chip";
}

TEST_F(UserManualSearchTest, AWordOfOneStepListsThatTopicAloneUnderItsSection) {
    // The whole result is compared, so the test also fails when the word turns up in a second
    // topic or section.
    EXPECT_EQ(resultsFor(QStringLiteral("transferencia")),
              (Results{{QStringLiteral("Punto de venta (POS)"), {QStringLiteral("Cobro y ticket")}}}));
}

TEST_F(UserManualSearchTest, ARoleLabelListsEveryTopicWithThatChipGroupedBySection) {
    const Results results = resultsFor(label(UserRole::cashier));
    for (const ManualSection& section : userManualSections(AppLanguage::es)) {
        for (const ManualTopic& topic : section.topics) {
            if (topic.roles.contains(UserRole::cashier)) {
                EXPECT_TRUE(topicsOfSection(results, section.title).contains(topic.title))
                    << topic.title.toStdString();
            }
        }
    }
    QStringList sections;
    for (const auto& group : results)
        sections.append(group.first);
    // removeDuplicates() returns how many entries it removed, so 0 means that no section title
    // came twice. topicsOfSection depends on that, as it reads only the first group of a title.
    EXPECT_EQ(sections.removeDuplicates(), 0) << "one group per section";
}

TEST_F(UserManualSearchTest, AHitOnASummaryListsTheWholeSection) {
    // Only the dashboard's summary says "vistazo"; the other sections do not match.
    EXPECT_EQ(resultsFor(QStringLiteral("vistazo")),
              (Results{{QStringLiteral("Panel"), {QStringLiteral("Resumen del día")}}}));
    // Position 6 is the inventory section. Only its group is compared, so this query may have hits
    // in other sections too.
    const QStringList inventory = titlesOf({userManualSections(AppLanguage::es)[6]}, true);
    EXPECT_EQ(topicsOfSection(resultsFor(QStringLiteral("reglas de stock")), QStringLiteral("Inventario")),
              inventory);
}

TEST_F(UserManualSearchTest, NoHitGivesNoGroupAndBlanksAreNoSearch) {
    EXPECT_TRUE(resultsFor(QStringLiteral("zzzqqq")).isEmpty());
    // Blanks around the text do not count: three blanks are no search, while " a " is one.
    EXPECT_FALSE(ManualSearch::isActive(QStringLiteral("   ")));
    EXPECT_TRUE(ManualSearch::isActive(QStringLiteral(" a ")));
}

TEST_F(UserManualSearchTest, TheModelKeepsItsSelectionAcrossLanguagesAndSearches) {
    UserManualModel model;
    model.setLanguageName(QStringLiteral("es"));
    EXPECT_EQ(model.selectedId(), "gettingStarted");
    EXPECT_EQ(model.rows().first().toMap().value("text"), "Primeros pasos");

    // The selection is kept as an id and not as a title. "pos" therefore survives the change to
    // English, and only the text of the first row changes.
    model.setSelectedId(QStringLiteral("pos"));
    model.setLanguageName(QStringLiteral("en"));
    EXPECT_EQ(model.selectedId(), "pos");
    EXPECT_EQ(model.rows().first().toMap().value("text"), "Point of sale (POS)");

    // Blanks give the field something to clear but start no search, so the rows stay those of the
    // selected section.
    model.setQuery(QStringLiteral("   "));
    EXPECT_TRUE(model.clearVisible());
    EXPECT_FALSE(model.searching());
    EXPECT_EQ(model.rows().first().toMap().value("text"), "Point of sale (POS)");

    model.setQuery(QStringLiteral("barcode"));
    const QVariantList results = model.rows();
    EXPECT_EQ(results.first().toMap().value("kind"), "heading");
    // The selection moves at once although the rows still show the results. The section picked
    // here appears when the query is emptied further down, where the first row reads "Reports".
    model.setSelectedId(QStringLiteral("reports"));
    EXPECT_EQ(model.selectedIndex(), enumIndex(ManualSectionId::reports));
    EXPECT_EQ(model.rows(), results) << "picking a section during a search keeps the results";

    model.setQuery(QStringLiteral("zzzqqq"));
    EXPECT_TRUE(model.noResults());
    model.setQuery(QString());
    EXPECT_EQ(model.rows().first().toMap().value("text"), "Reports");
    // A second model starts at the first section while the one above still has "reports" selected,
    // so the selection belongs to the model and is not shared.
    EXPECT_EQ(UserManualModel().selectedId(), "gettingStarted") << "a new screen starts afresh";
}

TEST_F(UserManualSearchTest, TopicCardsCarryTheLabelsOfTheCurrentLanguage) {
    UserManualModel model;
    model.setLanguageName(QStringLiteral("es"));
    model.setSelectedId(QStringLiteral("workingTurns"));
    const QVariantMap open = model.rows().at(2).toMap().value("topic").toMap();
    // A topic without a module still carries the key, with an empty text.
    EXPECT_EQ(open.value("moduleLabel"), "");
    EXPECT_EQ(open.value("roleLabels").toStringList(),
              (QStringList{label(UserRole::admin), label(UserRole::manager), label(UserRole::cashier)}));
    setCurrentLanguage(AppLanguage::en);
    // The labels follow the current language and not the name given to setLanguageName, which
    // stays "es" here. After the switch the model has to be told to read them again.
    model.refreshLabels();
    EXPECT_EQ(model.rows().at(4).toMap().value("topic").toMap().value("moduleLabel"), "Reports");
}

} // namespace
} // namespace brixo
