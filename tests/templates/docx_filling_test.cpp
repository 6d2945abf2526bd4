/*
 * Tests fillDocx on small packages built by the docx fixture. Placeholders "[<name>]" are matched
 * across runs and in table cells, in any letter case, and replaced entry by entry in list order.
 * Line breaks in a value become Word breaks, and markup characters stay as text. Headers are
 * filled as well, other parts are copied, and a bad source is refused without touching the output.
 * The fixture writes the package to template.docx, fills out.docx and returns its text.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "templates/docx_filling.h"
#include "test_support.h"

namespace kelvane {
namespace {

using test::docxWithBody;
using test::paragraph;

// One case: the body XML, the entries to fill in, and the text docxText should give, one line per
// paragraph, each ending in "\n".
struct FillCase {
    const char* name;
    QString body;  // paragraphs of the template
    PlaceholderList values;
    QString expected;  // the filled document's text
};

PlaceholderValue v(const char* placeholder, const QString& value) {
    return {QString::fromUtf8(placeholder), value};
}

class DocxFillingTest : public ::testing::Test {
  protected:
    // out is kept so a test can read the written package afterwards; any error text is streamed
    // when the fill fails.
    QString fill(const DocxPackage& package, const PlaceholderList& values,
                 QString* error = nullptr) {
        const QString source = dir.filePath(QStringLiteral("template.docx"));
        EXPECT_TRUE(writeDocx(package, source));
        out = dir.filePath(QStringLiteral("out.docx"));
        EXPECT_TRUE(fillDocx(source, out, values, error)) << (error ? error->toStdString() : "");
        return docxText(out);
    }
    QTemporaryDir dir;
    QString out;
};

TEST_F(DocxFillingTest, ReplacesPlaceholdersAsTheRulesSay) {
    // Entries apply in order, each to the text left by the ones before. In the chain case "[<名>]"
    // becomes "甲,[<名>]", then "甲,乙,[<名>]", then "甲,乙,丙". A single entry does not rescan its own
    // inserted text, so "a[<X>]" stays. A tab splits the text, so "[<A" and ">]" never match.
    const FillCase cases[] = {
        {"one run",
         paragraph(QStringLiteral("金额[&lt;借款金额&gt;]元")),
         {v("[<借款金额>]", QStringLiteral("1000.00"))},
         QStringLiteral("金额1000.00元\n")},
        // Spell checking and a format change split the placeholder into three runs.
        {"split over runs",
         QStringLiteral(
             "<w:p><w:r><w:t>甲方：[&lt;借款</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
             "<w:r><w:rPr><w:b/></w:rPr><w:t>方姓</w:t></w:r>"
             "<w:r><w:t>名&gt;]。</w:t></w:r></w:p>"),
         {v("[<借款方姓名>]", QStringLiteral("张三"))},
         QStringLiteral("甲方：张三。\n")},
        {"every occurrence, any letter case",
         paragraph(QStringLiteral("[&lt;Name&gt;] [&lt;NAME&gt;]")) +
             paragraph(QStringLiteral("[&lt;name&gt;]")),
         {v("[<name>]", QStringLiteral("x"))},
         QStringLiteral("x x\nx\n")},
        {"several lines",
         paragraph(QStringLiteral("[&lt;约定&gt;]")),
         {v("[<约定>]", QStringLiteral("第一行\r\n第二行\n第三行"))},
         QStringLiteral("第一行\n第二行\n第三行\n")},
        {"chain keeps list order",
         paragraph(QStringLiteral("[&lt;名&gt;]")),
         {v("[<名>]", QStringLiteral("甲,[<名>]")), v("[<名>]", QStringLiteral("乙,[<名>]")),
          v("[<名>]", QStringLiteral("丙"))},
         QStringLiteral("甲,乙,丙\n")},
        {"value holding its placeholder replaces once",
         paragraph(QStringLiteral("[&lt;X&gt;]")),
         {v("[<X>]", QStringLiteral("a[<X>]"))},
         QStringLiteral("a[<X>]\n")},
        {"markup characters stay text",
         paragraph(QStringLiteral("[&lt;用途&gt;]")),
         {v("[<用途>]", QStringLiteral("<b>A&B</b> \"q\""))},
         QStringLiteral("<b>A&B</b> \"q\"\n")},
        {"missing placeholder changes nothing",
         paragraph(QStringLiteral("无占位符")),
         {v("[<借款金额>]", QStringLiteral("1"))},
         QStringLiteral("无占位符\n")},
        {"placeholder of no entry stays",
         paragraph(QStringLiteral("[&lt;保证人信息组合&gt;]")),
         {v("[<借款金额>]", QStringLiteral("1"))},
         QStringLiteral("[<保证人信息组合>]\n")},
        {"table cell",
         QStringLiteral("<w:tbl><w:tr><w:tc>") + paragraph(QStringLiteral("[&lt;利率&gt;]%")) +
             QStringLiteral("</w:tc></w:tr></w:tbl>"),
         {v("[<利率>]", QStringLiteral("2.00"))},
         QStringLiteral("2.00%\n")},
        // A tab between the halves is not part of the text a placeholder runs over.
        {"no match across a tab",
         QStringLiteral("<w:p><w:r><w:t>[&lt;A</w:t><w:tab/><w:t>&gt;]</w:t></w:r></w:p>"),
         {v("[<A>]", QStringLiteral("x"))},
         QStringLiteral("[<A\t>]\n")},
        {"tab in a value",
         paragraph(QStringLiteral("[&lt;行&gt;]")),
         {v("[<行>]", QStringLiteral("张三\t身份证号：1"))},
         QStringLiteral("张三\t身份证号：1\n")},
    };
    // The case name labels any mismatch.
    for (const FillCase& c : cases)
        EXPECT_EQ(fill(docxWithBody(c.body), c.values), c.expected) << c.name;
}

// "\r\n" becomes a single w:br inside the same bold run. Each piece is a w:t with
// xml:space="preserve", and "&", "<" and ">" are escaped.
TEST_F(DocxFillingTest, MultiLineValueBecomesLineBreaksInTheFormattedRun) {
    fill(docxWithBody(QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>[&lt;块&gt;]</w:t>"
                                     "</w:r></w:p>")),
         {v("[<块>]", QStringLiteral("一\r\n二 & <三>"))});
    const QByteArray xml = test::zipEntry(out, "word/document.xml");
    EXPECT_TRUE(
        xml.contains("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">一</w:t>"
                     "<w:br/><w:t xml:space=\"preserve\">二 &amp; &lt;三&gt;</w:t></w:r>"))
        << xml.toStdString();
}

// The second fixture argument is a header paragraph, which is filled the same way as the body.
TEST_F(DocxFillingTest, FillsHeadersAndKeepsOtherParts) {
    const DocxPackage package = docxWithBody(paragraph(QStringLiteral("正文[&lt;单号&gt;]")),
                                             paragraph(QStringLiteral("页眉[&lt;单号&gt;]")));
    EXPECT_EQ(fill(package, {v("[<单号>]", QStringLiteral("D001"))}),
              QStringLiteral("正文D001\n页眉D001\n"));
    const auto written = readDocx(out);
    ASSERT_TRUE(written);
    // The output has the same parts in the same order, and _rels/.rels is copied byte for byte.
    ASSERT_EQ(written->parts.size(), package.parts.size());
    for (int i = 0; i < package.parts.size(); ++i)
        EXPECT_EQ(written->parts.at(i).name, package.parts.at(i).name);
    EXPECT_EQ(test::zipEntry(out, "_rels/.rels"), package.parts.at(1).data);
}

// A plain-text file, a ZIP whose body is not well-formed XML, and a missing file are each refused
// with an error saying the file is not a valid Word document. isValidDocx agrees in every case.
TEST_F(DocxFillingTest, NotADocxIsRefusedAndNothingIsWritten) {
    const QString output = dir.filePath(QStringLiteral("out.docx"));
    // The pre-existing output must still read "earlier" after every refusal.
    QFile previous(output);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("earlier");
    previous.close();

    const QString text = dir.filePath(QStringLiteral("plain.docx"));
    QFile plain(text);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("这不是文档");
    plain.close();
    // A ZIP archive whose body is not XML.
    DocxPackage broken = docxWithBody(QString());
    broken.parts.last().data = "<w:document><w:body>";
    const QString brokenPath = dir.filePath(QStringLiteral("broken.docx"));
    ASSERT_TRUE(writeDocx(broken, brokenPath));

    for (const QString& source : {text, brokenPath, dir.filePath(QStringLiteral("none.docx"))}) {
        QString error;
        EXPECT_FALSE(fillDocx(source, output, {v("[<A>]", QStringLiteral("x"))}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("不是有效的Word文档"))) << error.toStdString();
        EXPECT_FALSE(isValidDocx(source));
    }
    QFile check(output);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("earlier"));
    // No file ending in .part is left in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);
}

}  // namespace
}  // namespace kelvane
