// The estimator's logic library; its parts come with the estimator's own work.
namespace zeph {
const char *estimatorName() { return "Zeph"; }
} // namespace zeph
