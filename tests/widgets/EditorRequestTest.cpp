/*
 * Checks that a question to the user goes through one hook and that its answer returns unchanged.
 * The hook gets the request by reference, so text it fills in reaches a caller who passed a whole
 * request.
 */
#include "widgets/EditorRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace widgets {
namespace {

TEST(EditorRequests, AnEmptyHookAnswersCancel)
{
    const EditorRequests requests;
    EXPECT_EQ(requests.Ask(request::Find), RequestCancelled);
    EditorRequest request;
    // The variable does not hide the namespace: a name before :: is looked up only among
    // namespaces, types and templates.
    request.Code = request::Replace;
    EXPECT_EQ(requests.Ask(request), RequestCancelled);
}

TEST(EditorRequests, TheHookSeesTheCodeAndItsAnswerComesBack)
{
    std::vector<std::uint16_t> seen;
    const EditorRequests requests([&](EditorRequest& r) {
        seen.push_back(r.Code);
        r.Text = "answered";
        return static_cast<std::uint16_t>(r.Code + 100);
    });
    EXPECT_EQ(requests.Ask(request::JumpToLine), request::JumpToLine + 100);
    EditorRequest request;
    request.Code = request::RightMargin;
    EXPECT_EQ(requests.Ask(request), request::RightMargin + 100);
    EXPECT_EQ(request.Text, "answered");
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{request::JumpToLine, request::RightMargin}));
}

}  // namespace
}  // namespace widgets
