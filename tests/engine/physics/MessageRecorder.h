/*
 * Turns the pointer and trigger callbacks of a component into text lines, so that tests can
 * compare what happened, and in which order, with a list of strings. Recorders on several objects
 * can write to one journal, which then shows the order across objects.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace test
{

// Writes every pointer and trigger message its object receives into a shared journal as
// "<object>:<message>" or "<object>:<message>:<other object>".
class MessageRecorder final : public engine::Component
{
public:
    // The journal is not owned: the vector must outlive this component.
    explicit MessageRecorder(std::vector<std::string>& entries) : journal(&entries) {}

    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("upAsButton"); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseOver() override { Note("over"); }
    void OnMouseExit() override { Note("exit"); }
    // Shares the word "enter" with OnMouseEnter; the other object's name tells them apart, as in
    // "a:enter" and "a:enter:b".
    void OnTriggerEnter(engine::Component& other) override { Note("enter", other); }
    void OnTriggerStay(engine::Component& other) override { Note("stay", other); }
    void OnTriggerExit(engine::Component& other) override { Note("exit", other); }

private:
    // Names are read when the message arrives, so the journal keeps plain text and no reference to
    // the objects.
    void Note(const std::string& message) { journal->push_back(GetObject().Name() + ":" + message); }
    void Note(const std::string& message, engine::Component& other)
    {
        journal->push_back(GetObject().Name() + ":" + message + ":" + other.GetObject().Name());
    }

    std::vector<std::string>* journal;
};

} // namespace test
