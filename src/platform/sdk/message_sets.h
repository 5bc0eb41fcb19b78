#pragma once
// Request and response message sets: the requests of one send and the package's answers to them.
//
// A request set is made for a country and a qbXML version; every request appended to it is built
// against that version. Its text is a qbXML document with the requests in the order appended,
// each with requestID "1", "2", ... by position. The on-error value maps to qbXML as
// 0 stopOnError, 1 continueOnError, 2 rollbackOnError.
//
// A response set is read from the package's qbXML text. Its responses keep the status, the type
// number of their kind (callers compare these; see the response lines of the schema table), the
// iterator values and the record or record list they carry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/object.h"

namespace sdk {

class RequestMsgSet {
public:
    // Raises RunTimeError 5 for a country other than US, CA and UK, and 0x8004030B for a qbXML
    // version outside 1.0 to 7.0.
    RequestMsgSet(std::string country, int major, int minor);

    // Appends the request the element names ("InvoiceQueryRq") and gives it for the caller to
    // fill (and keep: it stays valid after the set is cleared). Raises RunTimeError 438 for a
    // request the schema lacks and 0x8004030B for one newer than the set's version.
    std::shared_ptr<Object> Append(std::string_view requestName);
    void ClearRequests();
    int Count() const { return static_cast<int>(requests_.size()); }
    std::shared_ptr<Object> GetAt(int index) const;

    void SetOnError(int onError);  // RunTimeError 5 for values other than 0, 1 and 2
    int OnError() const { return onError_; }

    const std::string& Country() const { return country_; }
    int Major() const { return major_; }
    int Minor() const { return minor_; }

    std::string ToXMLString() const;

private:
    std::string country_;
    int major_;
    int minor_;
    int onError_ = 0;
    std::vector<std::shared_ptr<Object>> requests_;
};

class Response {
public:
    int StatusCode() const { return statusCode_; }
    const std::string& StatusSeverity() const { return statusSeverity_; }
    const std::string& StatusMessage() const { return statusMessage_; }
    // The type number of the response kind; 0 for a response element the schema lacks.
    int Type() const { return type_; }
    const std::string& Name() const { return name_; }
    const std::string& RequestID() const { return requestId_; }
    const std::string& IteratorID() const { return iteratorId_; }
    int IteratorRemainingCount() const { return iteratorRemainingCount_; }
    int RetCount() const { return retCount_; }
    // The record (HostRet, InvoiceRet, ...) or record list (InvoiceRetList, ORItemRetList, ...);
    // null when the response carries none.
    std::shared_ptr<const Object> Detail() const { return detail_; }

private:
    friend class ResponseMsgSet;
    std::string name_;
    int type_ = 0;
    int statusCode_ = 0;
    std::string statusSeverity_;
    std::string statusMessage_;
    std::string requestId_;
    std::string iteratorId_;
    int iteratorRemainingCount_ = 0;
    int retCount_ = 0;
    std::shared_ptr<const Object> envelope_;
    std::shared_ptr<const Object> detail_;
};

class ResponseList {
public:
    int Count() const { return static_cast<int>(responses_.size()); }
    const Response& GetAt(int index) const;  // RunTimeError 9 outside 0 .. Count - 1

private:
    friend class ResponseMsgSet;
    std::vector<Response> responses_;
};

class ResponseMsgSet {
public:
    // Raises RunTimeError MalformedResponse when the text is not a qbXML response document.
    static std::shared_ptr<ResponseMsgSet> FromXMLString(std::string qbxml);

    const ResponseList& GetResponseList() const { return list_; }
    const std::string& ToXMLString() const { return *text_; }

private:
    bool ReadInOnePass();  // false when the document is left to the careful reader
    void ReadCarefully();
    // The status and iterator attributes; `attribute(name)` gives a value or null.
    template <class AttributeOf>
    static void ReadStatus(Response& r, AttributeOf attribute);

    std::shared_ptr<const std::string> text_;  // shared with the trees read, which view it
    ResponseList list_;
};

}  // namespace sdk
