#pragma once

#include "AdminSession.h"
#include "PrivateServer.h"
#include "RunningProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Each test gets a server of its own (the process runs one test) with a fresh toko_1_3, and runs
// the real program against it.
class ProgramFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static PrivateServer& server();
    std::unique_ptr<AdminSession> admin() const;
    std::map<std::string, std::string> programEnvironment(const std::string& user = "", const std::string& password = "") const;
    std::vector<std::string> storedUrls() const;       // urlserver of every row, by kode
    std::vector<std::string> oldUrls() const;
    std::vector<std::string> newUrls() const;
    int updatesSent() const;                           // UPDATE statements in the general log since SetUp

private:
    static std::unique_ptr<PrivateServer> s_server;
};

std::string describe(const std::vector<ShownBox>& boxes);
