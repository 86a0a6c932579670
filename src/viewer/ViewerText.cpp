// Text and file helpers shared by the viewer and the estimator.
