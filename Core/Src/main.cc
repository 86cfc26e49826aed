// Sine inference on the NUCLEO-F411RE: board bring-up, then one inference of
// the embedded model every 100 ms, x and y printed on the USART2 console.
#include "main.h"

#include <iomanip>
#include <iostream>

// The build picks the model (F411_MODEL_INT8: make fw QUANT=int8).
#if defined(F411_MODEL_INT8)
#include "sine_model_int8.h"
#define SINE_MODEL_DATA sine_model_int8
#else
#include "sine_model.h"
#define SINE_MODEL_DATA sine_model
#endif
// The committed models use FULLY_CONNECTED alone; a model of make fw MODEL=
// (F411_MODEL_ALL_OPS) gets every operator of the kit.
#if defined(F411_MODEL_ALL_OPS)
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#else
#include "tensorflow/lite/micro/kernels/micro_ops.h"
#include "tensorflow/lite/micro/micro_mutable_op_resolver.h"
#endif
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

// Peripheral handles; zero state until their HAL init runs the MSP callback.
I2C_HandleTypeDef hi2c1;
TIM_HandleTypeDef htim5;
UART_HandleTypeDef huart2;

namespace {

tflite::ErrorReporter* error_reporter = nullptr;
const tflite::Model* model = nullptr;
tflite::MicroInterpreter* interpreter = nullptr;
TfLiteTensor* model_input = nullptr;
TfLiteTensor* model_output = nullptr;

constexpr int kTensorArenaSize = 2048;
alignas(16) uint8_t tensor_arena[kTensorArenaSize];

// Step and wrap bound of x, in double precision.
constexpr double kXStep = 0.3141592653589793;  // pi / 10
constexpr double kXMax = 6.283185307179586;    // 2 pi

}  // namespace

static void MX_GPIO_Init(void);
static void MX_USART2_UART_Init(void);
static void MX_I2C1_Init(void);
static void MX_TIM5_Init(void);

int main(void) {
  HAL_Init();
  SystemClock_Config();

  MX_GPIO_Init();
  MX_USART2_UART_Init();
  MX_I2C1_Init();
  MX_TIM5_Init();

  static tflite::MicroErrorReporter micro_error_reporter;
  error_reporter = &micro_error_reporter;
  TF_LITE_REPORT_ERROR(error_reporter, "test uart \n\r");

  model = tflite::GetModel(SINE_MODEL_DATA);

#if defined(F411_MODEL_ALL_OPS)
  static tflite::ops::micro::AllOpsResolver resolver;
#else
  // FULLY_CONNECTED in the versions converters write, 1 to 4: four entries.
  static tflite::MicroMutableOpResolver<4> resolver;
  resolver.AddBuiltin(tflite::BuiltinOperator_FULLY_CONNECTED,
                      tflite::ops::micro::Register_FULLY_CONNECTED(), 1, 4);
#endif
  static tflite::MicroInterpreter static_interpreter(model, resolver, tensor_arena,
                                                     kTensorArenaSize, error_reporter);
  interpreter = &static_interpreter;

  TfLiteStatus allocate_status = interpreter->AllocateTensors();
  if (allocate_status != kTfLiteOk) {
    TF_LITE_REPORT_ERROR(error_reporter, "AllocateTensors() failed");
    return 0;
  }

  model_input = interpreter->input(0);
  model_output = interpreter->output(0);

  int e = 5;
  std::cout << "La valeur de e est " << e << std::endl;
  std::cout << '\r';
  std::cout << std::setprecision(3) << std::fixed;

  static float x_val = 0.0f;
  for (;;) {
    x_val = static_cast<float>(static_cast<double>(x_val) + kXStep);
    if (static_cast<double>(x_val) > kXMax) {
      x_val = static_cast<float>(static_cast<double>(x_val) - kXMax);
    }
#if defined(F411_MODEL_INT8)
    // q = round(x / scale) + zero_point, saturated to int8.
    const float x_scaled = x_val / model_input->params.scale;
    int32_t x_q = static_cast<int32_t>(x_scaled + (x_scaled < 0.0f ? -0.5f : 0.5f)) +
                  model_input->params.zero_point;
    x_q = x_q < -128 ? -128 : (x_q > 127 ? 127 : x_q);
    model_input->data.int8[0] = static_cast<int8_t>(x_q);
#else
    model_input->data.f[0] = x_val;
#endif

    TfLiteStatus invoke_status = interpreter->Invoke();
    if (invoke_status != kTfLiteOk) {
      TF_LITE_REPORT_ERROR(error_reporter, "Invoke failed on x_val: %f\n",
                           static_cast<double>(x_val));
      return 0;
    }

#if defined(F411_MODEL_INT8)
    // y = scale * (q - zero_point).
    float y_val = static_cast<float>(model_output->data.int8[0] - model_output->params.zero_point) *
                  model_output->params.scale;
#else
    float y_val = model_output->data.f[0];
#endif
    std::cout << "x_value : " << x_val << " | y_value : " << y_val << std::endl;
    std::cout << '\r';

    HAL_Delay(100);
  }
}

// 84 MHz from the HSI through the main PLL: AHB /1, APB1 /2, APB2 /1.
void SystemClock_Config(void) {
  RCC_OscInitTypeDef RCC_OscInitStruct = {};
  RCC_ClkInitTypeDef RCC_ClkInitStruct = {};

  __HAL_RCC_PWR_CLK_ENABLE();
  __HAL_PWR_VOLTAGESCALING_CONFIG(PWR_REGULATOR_VOLTAGE_SCALE1);

  RCC_OscInitStruct.OscillatorType = RCC_OSCILLATORTYPE_HSI;
  RCC_OscInitStruct.HSIState = RCC_HSI_ON;
  RCC_OscInitStruct.HSICalibrationValue = RCC_HSICALIBRATION_DEFAULT;
  RCC_OscInitStruct.PLL.PLLState = RCC_PLL_ON;
  RCC_OscInitStruct.PLL.PLLSource = RCC_PLLSOURCE_HSI;
  RCC_OscInitStruct.PLL.PLLM = 16;
  RCC_OscInitStruct.PLL.PLLN = 336;
  RCC_OscInitStruct.PLL.PLLP = RCC_PLLP_DIV4;
  RCC_OscInitStruct.PLL.PLLQ = 4;
  if (HAL_RCC_OscConfig(&RCC_OscInitStruct) != HAL_OK) {
    Error_Handler();
  }

  RCC_ClkInitStruct.ClockType =
      RCC_CLOCKTYPE_HCLK | RCC_CLOCKTYPE_SYSCLK | RCC_CLOCKTYPE_PCLK1 | RCC_CLOCKTYPE_PCLK2;
  RCC_ClkInitStruct.SYSCLKSource = RCC_SYSCLKSOURCE_PLLCLK;
  RCC_ClkInitStruct.AHBCLKDivider = RCC_SYSCLK_DIV1;
  RCC_ClkInitStruct.APB1CLKDivider = RCC_HCLK_DIV2;
  RCC_ClkInitStruct.APB2CLKDivider = RCC_HCLK_DIV1;
  if (HAL_RCC_ClockConfig(&RCC_ClkInitStruct, FLASH_LATENCY_2) != HAL_OK) {
    Error_Handler();
  }
}

// I2C1: standard mode, 100 kHz, 7-bit addressing.
static void MX_I2C1_Init(void) {
  hi2c1.Instance = I2C1;
  hi2c1.Init.ClockSpeed = 100000;
  hi2c1.Init.DutyCycle = I2C_DUTYCYCLE_2;
  hi2c1.Init.OwnAddress1 = 0;
  hi2c1.Init.AddressingMode = I2C_ADDRESSINGMODE_7BIT;
  hi2c1.Init.DualAddressMode = I2C_DUALADDRESS_DISABLE;
  hi2c1.Init.OwnAddress2 = 0;
  hi2c1.Init.GeneralCallMode = I2C_GENERALCALL_DISABLE;
  hi2c1.Init.NoStretchMode = I2C_NOSTRETCH_DISABLE;
  if (HAL_I2C_Init(&hi2c1) != HAL_OK) {
    Error_Handler();
  }
}

// TIM5: up-counter over the full 32-bit range from the internal clock; not
// started.
static void MX_TIM5_Init(void) {
  TIM_ClockConfigTypeDef sClockSourceConfig = {};
  TIM_MasterConfigTypeDef sMasterConfig = {};

  htim5.Instance = TIM5;
  htim5.Init.Prescaler = 0;
  htim5.Init.CounterMode = TIM_COUNTERMODE_UP;
  htim5.Init.Period = 4294967295;
  htim5.Init.ClockDivision = TIM_CLOCKDIVISION_DIV1;
  htim5.Init.AutoReloadPreload = TIM_AUTORELOAD_PRELOAD_DISABLE;
  if (HAL_TIM_Base_Init(&htim5) != HAL_OK) {
    Error_Handler();
  }
  sClockSourceConfig.ClockSource = TIM_CLOCKSOURCE_INTERNAL;
  if (HAL_TIM_ConfigClockSource(&htim5, &sClockSourceConfig) != HAL_OK) {
    Error_Handler();
  }
  sMasterConfig.MasterOutputTrigger = TIM_TRGO_RESET;
  sMasterConfig.MasterSlaveMode = TIM_MASTERSLAVEMODE_DISABLE;
  if (HAL_TIMEx_MasterConfigSynchronization(&htim5, &sMasterConfig) != HAL_OK) {
    Error_Handler();
  }
}

// USART2, the console: 115200 8N1, transmitter and receiver on.
static void MX_USART2_UART_Init(void) {
  huart2.Instance = USART2;
  huart2.Init.BaudRate = 115200;
  huart2.Init.WordLength = UART_WORDLENGTH_8B;
  huart2.Init.StopBits = UART_STOPBITS_1;
  huart2.Init.Parity = UART_PARITY_NONE;
  huart2.Init.Mode = UART_MODE_TX_RX;
  huart2.Init.HwFlowCtl = UART_HWCONTROL_NONE;
  huart2.Init.OverSampling = UART_OVERSAMPLING_16;
  if (HAL_UART_Init(&huart2) != HAL_OK) {
    Error_Handler();
  }
}

// LD2 output (low), B1 on EXTI line 13, falling edge; NVIC line left off.
static void MX_GPIO_Init(void) {
  GPIO_InitTypeDef GPIO_InitStruct = {};

  __HAL_RCC_GPIOC_CLK_ENABLE();
  __HAL_RCC_GPIOH_CLK_ENABLE();
  __HAL_RCC_GPIOA_CLK_ENABLE();
  __HAL_RCC_GPIOB_CLK_ENABLE();

  HAL_GPIO_WritePin(LD2_GPIO_Port, LD2_Pin, GPIO_PIN_RESET);

  GPIO_InitStruct.Pin = B1_Pin;
  GPIO_InitStruct.Mode = GPIO_MODE_IT_FALLING;
  GPIO_InitStruct.Pull = GPIO_NOPULL;
  HAL_GPIO_Init(B1_GPIO_Port, &GPIO_InitStruct);

  GPIO_InitStruct.Pin = LD2_Pin;
  GPIO_InitStruct.Mode = GPIO_MODE_OUTPUT_PP;
  GPIO_InitStruct.Pull = GPIO_NOPULL;
  GPIO_InitStruct.Speed = GPIO_SPEED_FREQ_LOW;
  HAL_GPIO_Init(LD2_GPIO_Port, &GPIO_InitStruct);
}

// Fatal set-up error: mask interrupts and stop here. Kept out of line so a
// halt shows up in this function.
__attribute__((noinline)) void Error_Handler(void) {
  __disable_irq();
  while (1) {
  }
}
