#pragma once
// The program talking to the simulated package over the bundled sample company.
#include <memory>
#include <string>
#include <vector>

#include "loaded_program.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/simulator.h"
#include "platform/sdk/session_manager.h"

class QbTest : public testsupport::LoadedProgramTest {
protected:
    QbTest()
        : simulator(std::make_shared<qbsim::Simulator>(qbsim::Company::Load(qbsim::CompanyFilePath()))),
          package([this] { return simulator; }) {
        simulator->SetKeepRequestTexts(true);  // Sent() reads them
    }

    // The requests of one kind the package answered, as qbXML request texts, in order.
    std::vector<std::string> Sent(const std::string& request_name) const {
        std::vector<std::string> sent;
        for (const auto& request : simulator->Requests())
            if (request.name == request_name) sent.push_back(request.xml);
        return sent;
    }

    std::shared_ptr<qbsim::Simulator> simulator;
    sdk::ScopedPackage package;
};
