// Spot checks of the Portuguese texts: the fragments and forms fixed for Portuguese, its two number signs,
// the toolkit's button labels, and one call of every plural message.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// Feeds four tables of Portuguese messages through one parameterized test. A row's lambda calls a
// message with fixed arguments, and expectLanguageText receives the row together with the language
// and full text it should give. The tables are plain constants; the INSTANTIATE lines at the end
// turn them into tests, and each line gives its table a prefix of its own. No row relies on
// another, so they can be filtered or reordered freely. The constant here is the language value
// the rows repeat.
constexpr AppLanguage pt = AppLanguage::pt;

// Exists to bind the row type to a suite name. Tests of one program that use TEST_P must not reuse
// this name for a different fixture class, or GoogleTest reports an error.
class PortugueseTexts : public testing::TestWithParam<LanguageTextCase> {};

// Runs once per row of each instantiated table, so the body has no loop and a failure names the
// single row concerned.
TEST_P(PortugueseTexts, Text) {
    // Leaves the whole check to the shared helper, so a change to that helper affects this suite
    // too, not just other languages.
    expectLanguageText(GetParam());
}

// Some neighbouring messages differ on purpose in form: sTotalAPagar is in capitals, "TOTAL A
// PAGAR", while sTotal2 is "Total: " with a blank at its end. The tax number is passed with its
// dots, slash and dash already in place and must come out unchanged after "CNPJ: ". The
// point-of-sale tab reads "PDV", not "POS". The theme hint keeps "Claro" and "Oscuro" in Spanish
// within the Portuguese sentence.
const std::vector<LanguageTextCase> portugueseFixedCases = {
    {"Cancel", [](L l) { return l.commonCancel(); }, pt, "Cancelar"},
    {"Close", [](L l) { return l.commonClose(); }, pt, "Fechar"},
    {"Delete", [](L l) { return l.commonDelete(); }, pt, "Excluir"},
    {"Save", [](L l) { return l.commonSave(); }, pt, "Salvar"},
    {"Today", [](L l) { return l.commonToday(); }, pt, "Hoje"},
    {"ShiftInProgress", [](L l) { return l.sEnCurso(); }, pt, "Em andamento"},
    {"PosTab", [](L l) { return l.sPos(); }, pt, "PDV"},
    {"Versus", [](L l) { return l.sVs(); }, pt, " vs "},
    {"TotalToPayInCapitals", [](L l) { return l.sTotalAPagar(); }, pt, "TOTAL A PAGAR"},
    {"TotalKeepsBlank", [](L l) { return l.sTotal2(); }, pt, "Total: "},
    {"TicketNumber", [](L l) { return l.sTicketArg0(v("42")); }, pt, "Recibo n.º 42"},
    {"SampleTicket", [](L l) { return l.sTicket001(); }, pt, "Recibo n.º 001"},
    {"TaxId", [](L l) { return l.sRucBusinesstaxid(v("12.345.678/0001-90")); }, pt,
     "CNPJ: 12.345.678/0001-90"},
    {"TaxIdElement", [](L l) { return l.sRucNit(); }, pt, "CNPJ / CPF"},
    {"TaxIdField", [](L l) { return l.sRucNitTaxId(); }, pt, "CNPJ / CPF / Tax ID"},
    {"BaseChip", [](L l) { return l.sBase(); }, pt, "BASE"},
    {"TicketAmountAfter", [](L l) { return l.commonAmount(v("1,234.50")); }, pt, "1,234.50 $"},
    {"PreviewAmountBefore", [](L l) { return l.sArg05(v("1,234.50")); }, pt, "$1,234.50"},
    {"ThemeHintNamesTheSpanishLabels", [](L l) { return l.sAspectoVisualDeLaAplicacionSistemaSigueLa(); }, pt,
     "Aparência visual do aplicativo. \"Sistema\" segue a configuração do dispositivo; \"Claro\" e "
     "\"Oscuro\" forçam um tema claro ou escuro."},
    {"AppVersion", [](L l) { return l.sBrixoV(v("1.4.2")); }, pt, "Brixo v1.4.2"},
    {"DeleteAllData", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, pt,
     "Tem certeza? Esta ação excluirá TODOS os dados do banco de dados e não pode ser desfeita."},
};

// Returns and products keep "#"; the sale screens of transactions write "n.º ".
const std::vector<LanguageTextCase> portugueseNumberSignCases = {
    {"SaleNumber", [](L l) { return l.sVentaShortid(u("42")); }, pt, "Venda #42"},
    {"ProductNumber", [](L l) { return l.productNumberId(u("7")); }, pt, "Produto #7"},
    {"ReturnFromSale", [](L l) { return l.returnSelectItemsFromSale(u("42")); }, pt,
     "Selecione os itens a devolver da venda #42"},
    {"ReturnSearchHint", [](L l) { return l.sVentaNotasOId(); }, pt, "# venda, observações ou ID"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("42")); }, pt,
     "Informações da venda n.º 42"},
    {"TransactionSearchHint", [](L l) { return l.sVentaReferenciaUsuarioOId(); }, pt,
     "N.º da venda, referência, usuário ou ID"},
};

// The percentage opens the concentration text, counts come first, "and more" ends in the number, and the
// relative times put "há" before the count, with "min" for minutes.
const std::vector<LanguageTextCase> portugueseOrderCases = {
    {"ConcentrationHigh", [](L l) { return l.recConcentrationHighBody(u("62")); }, pt,
     "62% das suas vendas vêm de apenas 3 produtos. Se um deles deixar de vender, seu negócio será muito "
     "afetado. Considere diversificar sua oferta ou promover outros produtos."},
    {"FixedExpensesGenerated", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, pt,
     "1500 despesas fixas geradas"},
    {"AndMore", [](L l) { return l.recAndMore(2); }, pt, " e mais 2"},
    {"SecondsAgo", [](L l) { return l.syncTimeAgoSeconds(5); }, pt, "há 5s"},
    {"MinutesAgo", [](L l) { return l.syncTimeAgoMinutes(59); }, pt, "há 59 min"},
    {"HoursAgo", [](L l) { return l.syncTimeAgoHours(25); }, pt, "há 25h"},
    {"ClientInfo", [](L l) { return l.syncClientInfo(u("5 min"), u("192.168.1.20"), u("agora"), u("12ms")); },
     pt, "IP: 192.168.1.20  ·  Ping: 12ms  ·  Conectado: 5 min  ·  Última atividade: agora"},
};

// One call of each plural message. A count of 0 falls in the category one and still shows its count; only
// exactly 1 takes the fixed text for one item.
const std::vector<LanguageTextCase> portuguesePluralCases = {
    {"ImagesZero", [](L l) { return l.imagesCountReorder(0); }, pt, "0 imagem · Arraste para reordenar"},
    {"ImagesTwo", [](L l) { return l.imagesCountReorder(2); }, pt, "2 imagens · Arraste para reordenar"},
    {"ComandaItemsOne", [](L l) { return l.comandaReadyItems(1); }, pt, "1 item"},
    {"RestockTitle", [](L l) { return l.recRestockTitle(0); }, pt, "Repor 0 produto"},
    {"RestockBody",
     [](L l) { return l.recRestockBody(5, u("$80.00"), u(" e mais 2"), u("Pão, Leite, Ovos")); }, pt,
     "Há 5 produtos com estoque baixo ou esgotado: Pão, Leite, Ovos e mais 2. Custo estimado de reposição: "
     "$80.00. Fale com seus fornecedores para fazer o pedido."},
    {"Overstock", [](L l) { return l.recOverstockBody(1, u("$300.00")); }, pt,
     "Você tem 1 produto com estoque muito acima do mínimo. Há $300.00 parados em estoque. Considere pausar "
     "as compras ou fazer promoções para reduzir o excesso."},
    {"LossProducts", [](L l) { return l.recLossProductsBody(2, u(""), u("Pão, Leite")); }, pt,
     "2 produtos têm preço de venda menor ou igual ao de compra: Pão, Leite. Você está perdendo dinheiro em "
     "cada venda. Ajuste os preços imediatamente."},
    {"FewCustomers", [](L l) { return l.recFewCustomersBody(3); }, pt,
     "Você tem apenas 3 clientes cadastrados. Considere cadastrar mais clientes para melhorar o "
     "acompanhamento e as promoções."},
    {"Loyalty", [](L l) { return l.recLoyaltyBody(12, u("$50.00"), v("Ana")); }, pt,
     "Seu melhor cliente é \"Ana\", com 12 compras no valor de $50.00. Considere enviar uma oferta especial "
     "ou um desconto para manter a fidelidade."},
    {"AlertsBoth", [](L l) { return l.recAlertsSummaryBoth(2, 1); }, pt,
     "2 alertas prioritários e 1 recomendação de atenção média"},
    {"AlertsMedium", [](L l) { return l.recAlertsSummaryMedium(4); }, pt, "4 recomendações de atenção média"},
    {"CustomerPurchases", [](L l) { return l.customerPurchases(1); }, pt, "1 compra"},
};

// languageCaseName provides the last part of each test name, which has to be unique inside this
// table; the same name may return in another table, because the prefix differs.
INSTANTIATE_TEST_SUITE_P(Fixed, PortugueseTexts, testing::ValuesIn(portugueseFixedCases), languageCaseName);
// These rows keep the two signs from being made uniform by accident: sale 42 is "Venda #42" in
// sVentaShortid but "venda n.º 42" in sInformacionDeLaVentaArg0. The two search hints differ in
// the same way, "# venda" against "N.º da venda".
INSTANTIATE_TEST_SUITE_P(NumberSign, PortugueseTexts, testing::ValuesIn(portugueseNumberSignCases),
                         languageCaseName);
// recConcentrationHighBody receives "62" and adds the percent sign itself, so a caller that passed
// "62%" would show it twice. Minutes have a blank before the unit, "há 59 min", while seconds and
// hours have none, "há 5s" and "há 25h". In the client row the ping, passed last, is printed
// second.
INSTANTIATE_TEST_SUITE_P(Order, PortugueseTexts, testing::ValuesIn(portugueseOrderCases), languageCaseName);
// Zero reads as singular here, "0 imagem" and "Repor 0 produto", so code that treats 0 as plural
// would break two rows. The form reaches beyond the noun: with 2 the loss text has the plural verb
// "têm". In recAlertsSummaryBoth(2, 1) the two counts choose separately, giving "2 alertas
// prioritários" and "1 recomendação". The loss row passes an empty "and more" part, after which
// the names must be followed directly by the full stop.
INSTANTIATE_TEST_SUITE_P(Plurals, PortugueseTexts, testing::ValuesIn(portuguesePluralCases),
                         languageCaseName);

} // namespace
} // namespace brixo
