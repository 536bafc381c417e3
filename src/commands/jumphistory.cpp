// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/jumphistory.h"

namespace commands {

void JumpHistory::recordJump(const JumpPoint& left)
{
    ahead.clear();
    // A jump from where the last one landed twice over, a Find next that found nothing new
    // say, adds nothing to go back through.
    if (!behind.empty() && behind.back() == left)
        return;
    if (behind.size() == mostKept)
        behind.erase(behind.begin());
    behind.push_back(left);
}

void JumpHistory::moveWith(const book::TextEdit& edit)
{
    for (std::vector<JumpPoint>* places : { &behind, &ahead }) {
        for (JumpPoint& place : *places)
            place = { edit.moved(place.anchor), edit.moved(place.cursor), edit.moved(place.top) };
    }
}

std::optional<JumpPoint> JumpHistory::back(const JumpPoint& current)
{
    if (behind.empty())
        return std::nullopt;
    const JumpPoint place = behind.back();
    behind.pop_back();
    ahead.push_back(current);
    return place;
}

std::optional<JumpPoint> JumpHistory::forward(const JumpPoint& current)
{
    if (ahead.empty())
        return std::nullopt;
    const JumpPoint place = ahead.back();
    ahead.pop_back();
    behind.push_back(current);
    return place;
}

void JumpHistory::clear()
{
    behind.clear();
    ahead.clear();
}

} // namespace commands
