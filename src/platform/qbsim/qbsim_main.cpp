// qbsim: the simulated accounting package from the command line. Reads one qbXML request document
// on stdin, answers it against a company file and writes the qbXML response on stdout; with
// --save the company file is written back when the requests changed it.
//
//   qbsim --company FILE [--save] < request.xml > response.xml
//
// Exit codes: 0 answered, 1 the company file could not be read or written, 2 bad arguments or a
// request document that is not well-formed qbXML.
#include <iostream>
#include <iterator>
#include <string>

#include "platform/qbsim/company.h"
#include "platform/qbsim/message_set.h"

namespace {

constexpr int kUsageOrInput = 2;
constexpr int kCompanyFile = 1;

int Usage(const std::string& why) {
    std::cerr << "qbsim: " << why << "\n"
              << "usage: qbsim --company FILE [--save] < request.xml > response.xml\n";
    return kUsageOrInput;
}

}  // namespace

int main(int argc, char** argv) {
    std::string company_path;
    bool save = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--company" && i + 1 < argc) {
            company_path = argv[++i];
        } else if (arg == "--save") {
            save = true;
        } else {
            return Usage("unexpected argument \"" + arg + "\"");
        }
    }
    if (company_path.empty()) return Usage("--company FILE is required");

    try {
        qbsim::Company company = qbsim::Company::Load(company_path);
        std::string request{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
        qbsim::SessionState session;
        std::string response;
        try {
            response = qbsim::AnswerMessageSet(company, session, request);
        } catch (const qbsim::RequestDocumentError& e) {
            std::cerr << "qbsim: " << e.what() << "\n";
            return kUsageOrInput;
        }
        // Saved before the answer goes out: a failed save must not follow a "Status OK".
        if (save) company.Save();
        std::cout << response;
        return 0;
    } catch (const qbsim::CompanyFileError& e) {
        std::cerr << "qbsim: " << e.what() << "\n";
        return kCompanyFile;
    }
}
