// The viewer's logic library; its parts come with the viewer's own work.
namespace vantrel {
const char *viewerName() { return "Vantrel"; }
} // namespace vantrel
