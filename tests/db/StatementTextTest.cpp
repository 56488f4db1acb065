// How statement texts become the statement sent, and the query component's text handling.
#include "StatementText.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    std::string text;
    std::string statement;
    std::vector<std::string> parameters;
};

TEST(StatementText, ParsesIntoTheStatementSent)
{
    const TextCase cases[] = {
        // Colons inside quoted tokens are no parameters; only the outer white space goes.
        {"update setup_perusahaan set urlserver=\"http://webreport.sarvelo.id:8011\" \r\n",
         "update setup_perusahaan set urlserver=\"http://webreport.sarvelo.id:8011\"", {}},
        {"select ':a', `b:c`, \"d:e\" from t where x = :x", "select ':a', `b:c`, \"d:e\" from t where x = :x", {"x"}},
        {"  select\t\t1 ,\r\n\r\n  :first\n+  :second_2 + :first  ", "select 1 , :first + :second_2 + :first",
         {"first", "second_2", "first"}},
        // White space inside a quoted token is kept as it is.
        {"select 'a  \r\n b' :p", "select 'a  \r\n b' :p", {"p"}},
        // Comments are dropped; one between two words still separates them.
        {"select 1 -- :ignored\r\n, 2 /* :gone */ , :p # :also gone\n", "select 1 , 2 , :p", {"p"}},
        {"select a/* : */b", "select a b", {}},
        {"select 1--1, :p", "select 1--1, :p", {"p"}},
        // Quote marks inside comments and comment marks inside quotes.
        {"select '--x', \"#y\", `/*z*/` :p", "select '--x', \"#y\", `/*z*/` :p", {"p"}},
        {"select 1 /* it's */ :p", "select 1 :p", {"p"}},
        // A colon not followed by a name is no marker.
        {"set @a := 1", "set @a := 1", {}},
        {"select 1:", "select 1:", {}},
        // Unclosed quote or comment runs to the end.
        {"select ':x", "select ':x", {}},
        {"select :p ' \r\n", "select :p '", {"p"}},   // still trimmed at the end
        {"select 1 /* :x", "select 1", {}},
        {":", ":", {}},
        {" \r\n:\r\n ", ":", {}},
        // Without a colon the text is only trimmed.
        {"  select  1 -- note\r\n", "select  1 -- note", {}},
        {"", "", {}},
        {" \t\r\n", "", {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedStatement parsed = parseStatementText(c.text);
        EXPECT_EQ(parsed.statement, c.statement);
        EXPECT_EQ(parsed.parameterNames, c.parameters);
    }
}

TEST(StatementText, EveryByteIsHandled)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_NO_THROW(parseStatementText(all));
    EXPECT_NO_THROW(parseStatementText(std::string("a:\0b", 4)));
}

TEST(TZQuery, KeepsTheTextAsLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"update t set a=1 ", {"update t set a=1 "}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
    };
    TZQuery query;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        query.setSQLText(c.text);
        EXPECT_EQ(query.lines(), c.lines);
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\r\n";
        EXPECT_EQ(query.sqlText(), expected);
    }
}

TEST(TZQuery, TheNewTextReplacesTheOld)
{
    TZQuery query;
    query.setSQLText("update t set a=:old");
    query.setSQLText(UpdateUrlStatement());
    EXPECT_EQ(query.sqlText(), UpdateUrlStatement() + "\r\n");
    EXPECT_EQ(query.statement(), UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1));
    EXPECT_TRUE(query.parameterNames().empty());
}

TEST(TZQuery, ExecutingWithoutConnectionIsAPlainError)
{
    TZQuery query;
    query.setSQLText("update t set a=1");
    EXPECT_THROW(query.ExecSQL(), std::runtime_error);
}

TEST(UrlUpdate, TheFixedTexts)
{
    EXPECT_EQ(WebReportServerUrl(), "http://webreport.sarvelo.id:8011");
    EXPECT_EQ(UpdateUrlStatement(), "update setup_perusahaan set urlserver=\"http://webreport.sarvelo.id:8011\" ");
}

} // namespace
