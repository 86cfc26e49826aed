// Fault cases of the core: main runs the case the host selected (it writes
// the address of a case_* function into selected_case, in flash, before the
// run: the reset code would clear it in RAM), on
// the vector table copied to RAM so that a case can install handlers. The
// fault handlers record what the core reported (exception, CFSR, HFSR,
// EXC_RETURN, stack pointers), clear the status by writing it back and end
// the run; a case that returns records its result instead.
#include <stdint.h>

#include "regs.h"
#include "semihost.h"

#define SCB_CCR REG32(0xE000ED14)
#define SCB_SHPR2 REG32(0xE000ED1C)
#define SCB_SHPR3 REG32(0xE000ED20)
#define SHCSR_MEMFAULTENA (1u << 16)
#define SHCSR_BUSFAULTENA (1u << 17)
#define SHCSR_USGFAULTENA (1u << 18)
#define CCR_UNALIGN_TRP (1u << 3)
#define CCR_DIV_0_TRP (1u << 4)
#define SHPR2_SVC_SHIFT 24
#define SHPR3_PENDSV_SHIFT 16
#define SHPR_MASK 0xFFu

enum { kExcHardFault = 3, kExcUsageFault = 6, kExcSvc = 11, kExcPendSv = 14 };
// startup.c's table: 16 system exceptions and 86 interrupts.
enum { kVectors = 16 + 86 };

typedef void (*case_fn)(void);
__attribute__((section(".rodata.selected_case"))) const volatile uint32_t selected_case = 0;
volatile uint32_t case_returned, case_result;
volatile uint32_t fault_exception, fault_cfsr, fault_hfsr, fault_lr, fault_msp, fault_psp;
volatile uint32_t fault_cfsr_after, fault_hfsr_after;

// The fault handlers' own stack (fault_sites.S).
uint32_t fault_stack[256] __attribute__((aligned(8)));
// VTOR needs the table's size rounded up to a power of two as alignment.
static uint32_t ram_vectors[kVectors] __attribute__((aligned(512)));
extern const uint32_t vector_table[kVectors];

// A buffer of known words, 8-byte aligned: AT(n) is byte n of it.
static uint32_t buffer[8] __attribute__((aligned(8))) = {1, 2, 3, 4, 5, 6, 7, 8};
#define AT(n) ((uint32_t)buffer + (n))
// The top of a stack in RAM for the process-stack cases.
static uint32_t process_stack[64] __attribute__((aligned(8)));
#define PROCESS_STACK_TOP ((uint32_t)(process_stack + 64))
// Nothing answers there on the F411 (the external memory controller's window).
#define NOTHING_THERE 0x60000000u

// fault_sites.S
uint32_t load_multiple(uint32_t a);
uint32_t store_multiple_db(uint32_t a);
uint32_t load_double(uint32_t a);
uint32_t store_double(uint32_t a);
uint32_t load_exclusive(uint32_t a);
uint32_t store_exclusive(uint32_t a);
uint32_t load_exclusive_half(uint32_t a);
uint32_t load_multiple_if(uint32_t a, uint32_t condition);
uint32_t load_multiple_offset(uint32_t a);
uint32_t load_multiple_offset_if(uint32_t a, uint32_t condition);
uint32_t load_multiple_copied(uint32_t a);
uint32_t load_multiple_literal(void);
uint32_t load_multiple_literal_aligned(void);
uint32_t divide_if(uint32_t n, uint32_t d, uint32_t condition);
uint32_t load_word(uint32_t a);
uint32_t load_half(uint32_t a);
void store_word(uint32_t a);
void store_half(uint32_t a);
uint32_t load_literal(void);
uint32_t signed_divide(uint32_t n, uint32_t d);
uint32_t unsigned_divide(uint32_t n, uint32_t d);
void branch_even(void);
void call_even(void);
void pop_even(void);
void load_pc_even(void);
void branch_to(uint32_t target);
void svc_on_msp(uint32_t msp);
void svc_on_psp(uint32_t psp, uint32_t r0);
void udf_on_msp(uint32_t msp);
void call_svc(uint32_t r0);
void handler_returns_r0(void);
void handler_moves_psp(void);
void handler_sets_frame_ipsr(void);
void handler_pends_pendsv(void);
void plain_handler(void);
void fault_entry(void);

void record_fault(uint32_t msp, uint32_t psp, uint32_t lr) {
  uint32_t ipsr;
  __asm__ volatile("mrs %0, ipsr" : "=r"(ipsr));
  fault_exception = ipsr & 0x1FFu;
  fault_cfsr = SCB_CFSR;
  fault_hfsr = SCB_HFSR;
  fault_lr = lr;
  fault_msp = msp;
  fault_psp = psp;
  SCB_CFSR = fault_cfsr;  // write-one-to-clear
  SCB_HFSR = fault_hfsr;
  fault_cfsr_after = SCB_CFSR;
  fault_hfsr_after = SCB_HFSR;
  sh_exit(0);
}

static void install(int exception, void (*handler)(void)) {
  ram_vectors[exception] = (uint32_t)handler;
}
// The handler's address without the Thumb bit.
static void install_even(int exception, void (*handler)(void)) {
  ram_vectors[exception] = (uint32_t)handler & ~1u;
}
static void usage_faults_on(void) { SCB_SHCSR |= SHCSR_USGFAULTENA; }
static void bus_faults_on(void) { SCB_SHCSR |= SHCSR_BUSFAULTENA; }
static void memory_faults_on(void) { SCB_SHCSR |= SHCSR_MEMFAULTENA; }
static void set_priority(int exception, uint32_t priority) {
  if (exception == kExcSvc)
    SCB_SHPR2 = (SCB_SHPR2 & ~(SHPR_MASK << SHPR2_SVC_SHIFT)) | priority << SHPR2_SVC_SHIFT;
  else
    SCB_SHPR3 = (SCB_SHPR3 & ~(SHPR_MASK << SHPR3_PENDSV_SHIFT)) | priority << SHPR3_PENDSV_SHIFT;
}
static void set_ccr(uint32_t bits, int on) {
  SCB_CCR = on ? SCB_CCR | bits : SCB_CCR & ~bits;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
}

// ---- multi-word and exclusive accesses: unaligned faults always -------------

void case_load_multiple(void) {
  usage_faults_on();
  case_result = load_multiple(AT(2));
}
void case_store_multiple_db(void) {
  usage_faults_on();
  case_result = store_multiple_db(AT(10));
}
void case_load_double(void) {
  usage_faults_on();
  case_result = load_double(AT(1));
}
void case_store_double(void) {
  usage_faults_on();
  case_result = store_double(AT(2));
}
void case_load_exclusive(void) {
  usage_faults_on();
  case_result = load_exclusive(AT(2));
}
void case_store_exclusive(void) {
  usage_faults_on();
  case_result = store_exclusive(AT(3));
}
void case_load_exclusive_half(void) {
  usage_faults_on();
  case_result = load_exclusive_half(AT(1));
}
void case_load_multiple_if_taken(void) {
  usage_faults_on();
  case_result = load_multiple_if(AT(2), 1);
}
// The address computed in the block before the access, in an IT block or not.
void case_load_multiple_offset(void) {
  usage_faults_on();
  case_result = load_multiple_offset(AT(0));
}
void case_load_multiple_offset_if_taken(void) {
  usage_faults_on();
  case_result = load_multiple_offset_if(AT(0), 1);
}
// Skipped: the buffer's address comes back.
void case_load_multiple_offset_if_skipped(void) {
  usage_faults_on();
  case_result = load_multiple_offset_if(AT(0), 0) == AT(0);
}
// The address copied or loaded from a literal in the block before the access.
void case_load_multiple_copied(void) {
  usage_faults_on();
  case_result = load_multiple_copied(AT(2));
}
void case_load_multiple_copied_aligned(void) {
  usage_faults_on();
  case_result = load_multiple_copied(AT(0));
}
void case_load_multiple_literal(void) {
  usage_faults_on();
  case_result = load_multiple_literal();
}
void case_load_multiple_literal_aligned(void) {
  usage_faults_on();
  case_result = load_multiple_literal_aligned();
}
// UsageFault off: HardFault, forced.
void case_load_multiple_escalated(void) { case_result = load_multiple(AT(2)); }
// Skipped by its IT block: no access, no fault.
void case_load_multiple_if_skipped(void) {
  usage_faults_on();
  case_result = load_multiple_if(AT(2), 0) == AT(2);
}
// Word-aligned (not 8-byte aligned) addresses, the trap on: 5 + 9 + 2 + 0.
void case_multiword_aligned(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  case_result = load_multiple(AT(4)) + load_double(AT(4)) + load_exclusive(AT(4)) +
                load_exclusive_half(AT(2));
}

// ---- single accesses: unaligned faults only with CCR.UNALIGN_TRP --------------

// Bytes 1-4 of the buffer: 0x02000000.
void case_load_word_allowed(void) {
  usage_faults_on();
  case_result = load_word(AT(0));
}
void case_load_word_trapped(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  case_result = load_word(AT(0));
}
void case_load_half_trapped(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  case_result = load_half(AT(0));
}
void case_store_word_trapped(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  store_word(AT(0));
}
void case_store_half_trapped(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  store_half(AT(0));
}
void case_load_literal_trapped(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  case_result = load_literal();
}
// The same code run before the trap is set, then with it.
void case_trap_set_later(void) {
  usage_faults_on();
  case_result = load_word(AT(3)) + load_word(AT(0));
  set_ccr(CCR_UNALIGN_TRP, 1);
  case_result = load_word(AT(0));
}
// Run with the trap set (aligned), then unaligned once it is clear again:
// 2 + 0x02000000.
void case_trap_cleared(void) {
  usage_faults_on();
  set_ccr(CCR_UNALIGN_TRP, 1);
  const uint32_t aligned = load_word(AT(3));
  set_ccr(CCR_UNALIGN_TRP, 0);
  case_result = aligned + load_word(AT(0));
}

// ---- divides ------------------------------------------------------------------

void case_signed_divide_by_zero(void) {
  usage_faults_on();
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = signed_divide(5, 0);
}
void case_unsigned_divide_by_zero(void) {
  usage_faults_on();
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = unsigned_divide(7, 0);
}
void case_divide_by_zero_escalated(void) {
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = unsigned_divide(7, 0);
}
// A divide by zero in an IT block: executed, then skipped (7 back).
void case_divide_by_zero_if_taken(void) {
  usage_faults_on();
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = divide_if(7, 0, 1);
}
void case_divide_by_zero_if_skipped(void) {
  usage_faults_on();
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = divide_if(7, 0, 0);
}
// Without the trap: 0 + 0 + (-9 / 3).
void case_divide_by_zero_untrapped(void) {
  usage_faults_on();
  case_result = signed_divide(5, 0) + unsigned_divide(7, 0) + signed_divide((uint32_t)-9, 3);
}
// The trap set, divisors not zero: 7 + 2.
void case_divide_trapped_nonzero(void) {
  usage_faults_on();
  set_ccr(CCR_DIV_0_TRP, 1);
  case_result = unsigned_divide(21, 3) + signed_divide((uint32_t)-8, (uint32_t)-4);
}

// ---- exception returns --------------------------------------------------------

// An SVC handler of priority 0x80 (below UsageFault's 0) returning with r0.
static void svc_returns(uint32_t exc_return) {
  usage_faults_on();
  set_priority(kExcSvc, 0x80);
  install(kExcSvc, handler_returns_r0);
  call_svc(exc_return);
}
void case_return_reserved_value(void) { svc_returns(0xFFFFFFF5u); }
void case_return_without_thumb_bit(void) { svc_returns(0xFFFFFFF8u); }
void case_return_to_handler_from_base(void) { svc_returns(0xFFFFFFF1u); }
void case_return_escalated(void) {
  set_priority(kExcSvc, 0x80);
  install(kExcSvc, handler_returns_r0);
  call_svc(0xFFFFFFF5u);
}
// SVC at 0x80 pends PendSV at 0x40, whose handler returns with r0.
static void nested_returns(void (*pendsv)(void), uint32_t r0) {
  usage_faults_on();
  set_priority(kExcSvc, 0x80);
  set_priority(kExcPendSv, 0x40);
  install(kExcSvc, handler_pends_pendsv);
  install(kExcPendSv, pendsv);
  call_svc(r0);
}
void case_return_to_thread_nested(void) { nested_returns(handler_returns_r0, 0xFFFFFFF9u); }
// A return to Handler mode whose frame says Thread mode.
void case_return_handler_frame_thread(void) { nested_returns(handler_sets_frame_ipsr, 0); }
// A return to Thread mode whose frame says exception 11.
void case_return_thread_frame_handler(void) {
  usage_faults_on();
  set_priority(kExcSvc, 0x80);
  install(kExcSvc, handler_sets_frame_ipsr);
  call_svc(kExcSvc);
}
// A valid return from the nested handler: back in Thread mode, result 1.
void case_return_nested_valid(void) {
  nested_returns(handler_sets_frame_ipsr, kExcSvc);
  case_result = 1;
}

// ---- execution state (EPSR.T) ---------------------------------------------------

void case_branch_even(void) {
  usage_faults_on();
  branch_even();
}
void case_call_even(void) {
  usage_faults_on();
  call_even();
}
void case_pop_even(void) {
  usage_faults_on();
  pop_even();
}
void case_load_pc_even(void) {
  usage_faults_on();
  load_pc_even();
}
void case_branch_even_escalated(void) { branch_even(); }
// The SVC vector without the Thumb bit: the handler's first instruction.
void case_vector_even(void) {
  usage_faults_on();
  set_priority(kExcSvc, 0x80);
  install_even(kExcSvc, plain_handler);
  call_svc(0);
}
// UsageFault cannot pre-empt an SVC handler of its own priority.
void case_vector_even_same_priority(void) {
  usage_faults_on();
  install_even(kExcSvc, plain_handler);
  call_svc(0);
}
// UsageFault's own vector without the Thumb bit: HardFault.
void case_usage_fault_vector_even(void) {
  usage_faults_on();
  install_even(kExcUsageFault, fault_entry);
  __asm__ volatile("udf #0");
}
// HardFault's own vector without the Thumb bit: lockup.
void case_hard_fault_vector_even(void) {
  install_even(kExcHardFault, fault_entry);
  __asm__ volatile("udf #0");
}

// ---- instruction fetches from execute-never regions -------------------------------

void case_execute_never(void) {
  memory_faults_on();
  branch_to(0xE0000001u);
}
void case_execute_never_escalated(void) { branch_to(0xE0000001u); }
// GPIOA's registers: the Peripheral region is execute never too.
void case_execute_never_peripheral(void) {
  memory_faults_on();
  branch_to(0x40020001u);
}
// In Thread mode an EXC_RETURN value is an address like any other.
void case_return_value_in_thread(void) {
  memory_faults_on();
  branch_to(0xFFFFFFF9u);
}

// ---- stacking and unstacking --------------------------------------------------

// The SVC of these cases has priority 0x80, below BusFault's 0.
static void stacking_faults_on(void) {
  bus_faults_on();
  set_priority(kExcSvc, 0x80);
}
// MSP 0x10: the frame would wrap below address 0.
void case_stack_wraps(void) {
  stacking_faults_on();
  svc_on_msp(0x10);
}
// The frame would go to flash, which takes no writes.
void case_stack_in_flash(void) {
  stacking_faults_on();
  svc_on_msp(0x08000100u);
}
void case_stack_unmapped_psp(void) {
  stacking_faults_on();
  svc_on_psp(NOTHING_THERE + 0x100, 0);
}
void case_stack_escalated(void) {
  set_priority(kExcSvc, 0x80);
  svc_on_msp(0x10);
}
// BusFault cannot pre-empt an SVC of its own priority: HardFault.
void case_stack_same_priority(void) {
  bus_faults_on();
  svc_on_msp(0x10);
}
// HardFault's own entry cannot stack: lockup.
void case_stack_hard_fault_entry(void) {
  bus_faults_on();
  udf_on_msp(0x10);
}
// The SVC handler moves PSP to where nothing is, then returns to it.
void case_unstack_fails(void) {
  bus_faults_on();
  install(kExcSvc, handler_moves_psp);
  svc_on_psp(PROCESS_STACK_TOP, NOTHING_THERE);
}
void case_unstack_escalated(void) {
  install(kExcSvc, handler_moves_psp);
  svc_on_psp(PROCESS_STACK_TOP, NOTHING_THERE);
}
// PSP set to where the frame is: the SVC returns, result 1.
void case_process_stack_valid(void) {
  bus_faults_on();
  install(kExcSvc, handler_moves_psp);
  svc_on_psp(PROCESS_STACK_TOP, PROCESS_STACK_TOP - 0x20);
  case_result = 1;
}

// Every case, so that the linker keeps them and main runs only these.
static const case_fn cases[] = {
    case_load_multiple,
    case_store_multiple_db,
    case_load_double,
    case_store_double,
    case_load_exclusive,
    case_store_exclusive,
    case_load_exclusive_half,
    case_load_multiple_if_taken,
    case_load_multiple_offset,
    case_load_multiple_offset_if_taken,
    case_load_multiple_offset_if_skipped,
    case_load_multiple_escalated,
    case_load_multiple_if_skipped,
    case_load_multiple_copied,
    case_load_multiple_copied_aligned,
    case_load_multiple_literal,
    case_load_multiple_literal_aligned,
    case_multiword_aligned,
    case_load_word_allowed,
    case_load_word_trapped,
    case_load_half_trapped,
    case_store_word_trapped,
    case_store_half_trapped,
    case_load_literal_trapped,
    case_trap_set_later,
    case_trap_cleared,
    case_signed_divide_by_zero,
    case_unsigned_divide_by_zero,
    case_divide_by_zero_escalated,
    case_divide_by_zero_if_taken,
    case_divide_by_zero_if_skipped,
    case_divide_by_zero_untrapped,
    case_divide_trapped_nonzero,
    case_return_reserved_value,
    case_return_without_thumb_bit,
    case_return_to_handler_from_base,
    case_return_escalated,
    case_return_to_thread_nested,
    case_return_handler_frame_thread,
    case_return_thread_frame_handler,
    case_return_nested_valid,
    case_branch_even,
    case_call_even,
    case_pop_even,
    case_load_pc_even,
    case_branch_even_escalated,
    case_vector_even,
    case_vector_even_same_priority,
    case_usage_fault_vector_even,
    case_hard_fault_vector_even,
    case_execute_never,
    case_execute_never_escalated,
    case_execute_never_peripheral,
    case_return_value_in_thread,
    case_stack_wraps,
    case_stack_in_flash,
    case_stack_unmapped_psp,
    case_stack_escalated,
    case_stack_same_priority,
    case_stack_hard_fault_entry,
    case_unstack_fails,
    case_unstack_escalated,
    case_process_stack_valid,
};

int main(void) {
  for (int i = 0; i < kVectors; ++i) ram_vectors[i] = vector_table[i];
  SCB_VTOR = (uint32_t)ram_vectors;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
  for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    if (((uint32_t)cases[i] & ~1u) != (selected_case & ~1u)) continue;
    cases[i]();
    case_returned = 1;
    return 0;
  }
  return 1;  // no such case
}
