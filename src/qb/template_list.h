#pragma once
// The company's templates: the records of the template query and the names and types of the
// active ones, which the screen reader compares with the fields of the open sales form.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/object.h"
#include "services/numeric.h"

namespace qb {

struct TemplateList {
    services::Collection<std::shared_ptr<const sdk::Object>> TemplateColl;
    std::shared_ptr<const sdk::Object> TemplateRetObj;
    // The active templates' names and types; the names come first, empty entries follow.
    std::vector<std::string> TemplateNames;
    std::vector<std::string> TemplateTypes;
    int TemplateCount = 0;
};

TemplateList& templateList();
void ResetTemplateList();

}  // namespace qb

namespace qb {

// Fetches every template of the company into TemplateColl (renewed). A package whose qbXML
// version has no template query leaves it empty, quietly.
void TemplateQuerySub();

// The start-up copy around TemplateQuerySub: the names and types of the active templates, in the
// order of TemplateColl, with empty entries after them (at least 15 entries in all).
void ResetTemplateNames();
void CopyActiveTemplates();

}  // namespace qb
