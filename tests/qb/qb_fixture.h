#pragma once
// The program talking to the simulated package over the bundled sample company.
#include <memory>

#include "loaded_program.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/simulator.h"
#include "platform/sdk/session_manager.h"

class QbTest : public testsupport::LoadedProgramTest {
protected:
    QbTest()
        : simulator(std::make_shared<qbsim::Simulator>(qbsim::Company::Load(qbsim::CompanyFilePath()))),
          package([this] { return simulator; }) {}

    std::shared_ptr<qbsim::Simulator> simulator;
    sdk::ScopedPackage package;
};
