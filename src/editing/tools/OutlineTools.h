#pragma once

// The die outline: drawn as a band (its corners give the scales from the die size), and edited
// by its handles.

#include "editing/tools/DieTool.h"

namespace tess::dietools {

class ToolSteps;

// The outline's values and scales, shared by both tools and the outline commands.
class Outline {
public:
    explicit Outline(ToolSteps &t) : t_(t) {}
    bool set(float x1, float y1, float x2, float y2);
    void roundToText();
    bool scales();

private:
    ToolSteps &t_;
};

class DrawOutlineTool : public DieTool {
public:
    DrawOutlineTool(ToolSteps &t, Outline &outline) : t_(t), outline_(outline) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    ReleaseEnd commit(const ToolEvent &e) override;

private:
    ToolSteps &t_;
    Outline &outline_;
};

class EditOutlineTool : public DieTool {
public:
    EditOutlineTool(ToolSteps &t, Outline &outline) : t_(t), outline_(outline) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    ReleaseEnd commit(const ToolEvent &e) override;

private:
    ToolSteps &t_;
    Outline &outline_;
};

} // namespace tess::dietools
