// The sine network as a TFL3 flatbuffer, and the C++ sources that embed it.
#ifndef TOOLS_SINE_MODEL_MODEL_BLOB_H_
#define TOOLS_SINE_MODEL_MODEL_BLOB_H_

#include <cstdint>
#include <string>
#include <vector>

#include "sine_net.h"
#include "sine_quant.h"

namespace sine_model {

std::vector<uint8_t> BuildModel(const Net<float>& net);
// The same graph in int8: INT8 activations and weights, INT32 biases.
std::vector<uint8_t> BuildInt8Model(const QuantNet& net);

// Core/Src/sine_model.cc and Core/Inc/sine_model.h.
std::string ModelSource(const std::vector<uint8_t>& blob);
std::string ModelHeader();
// Core/Src/sine_model_int8.cc and Core/Inc/sine_model_int8.h.
std::string Int8ModelSource(const std::vector<uint8_t>& blob);
std::string Int8ModelHeader();

}  // namespace sine_model

#endif  // TOOLS_SINE_MODEL_MODEL_BLOB_H_
