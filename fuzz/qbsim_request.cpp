// The simulated package's request processor over an in-memory company: any text is answered or
// refused as a set the package cannot parse, and what it saves is always a company it can read.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/qbsim/company.h"
#include "platform/qbsim/message_set.h"

#ifndef QBSIM_FUZZ_COMPANY
#error "QBSIM_FUZZ_COMPANY names the company the requests are answered against"
#endif

namespace {

const std::string& CompanyText() {
    static const std::string text = [] {
        std::ifstream in(QBSIM_FUZZ_COMPANY, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qbsim::Company company = qbsim::Company::Parse(CompanyText());  // fresh for every input
    qbsim::SessionState session;
    try {
        std::string answer = qbsim::AnswerMessageSet(
            company, session, std::string(reinterpret_cast<const char*>(data), size));
        // a second document in the same session, as iterators continue across documents
        (void)qbsim::AnswerMessageSet(company, session,
                                      std::string(reinterpret_cast<const char*>(data), size));
    } catch (const qbsim::RequestDocumentError&) {
    }
    // Whatever the requests did, the company must still be one the package can read back.
    (void)qbsim::Company::Parse(company.ToXml());
    return 0;
}
