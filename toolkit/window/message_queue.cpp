// Message queue records, the thread map and the shared node heap.
#include <array>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "window/message_internal.h"

// Lives for the whole process: a node may still sit in a queue at shut-down.
constinit BlockDataHeap MessageNodeHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(NotifyNode), 8);

// The count serves as a flag, not a tally: while it stands at 1, further calls post nothing. One
// wake can therefore stand for several queued messages.
void WakeQueueOwner(MessageQueue* queue) {
  int value = 0;
  sem_getvalue(&queue->wake, &value);
  if (value <= 0) sem_post(&queue->wake);
}

// Returns 1 with the queue ready, or 0 with the mutex and semaphore already undone, so a failed
// queue must not go to CleanupMsgQueue. The wipe has to come first, as it would destroy an
// initialised lock.
int SetupMsgQueue(MessageQueue* queue) {
  std::memset(static_cast<void*>(queue), 0, sizeof *queue);
  pthread_mutex_init(&queue->lock, nullptr);
  sem_init(&queue->wake, 0, 0);
  queue->ring = static_cast<Message*>(std::calloc(MSG_QUEUE_RING_SIZE, sizeof(Message)));
  if (!queue->ring) {
    pthread_mutex_destroy(&queue->lock);
    sem_destroy(&queue->wake);
    return 0;
  }
  queue->ring_size = MSG_QUEUE_RING_SIZE;
  return 1;
}

// Every sender still waiting gets -2 as its result. The MessageQueue itself stays allocated and
// belongs to the caller.
void CleanupMsgQueue(MessageQueue* queue) {
  std::vector<SyncMessage*> waiting;
  pthread_mutex_lock(&queue->lock);
  while (NotifyNode* node = queue->notify_head) {
    queue->notify_head = node->next;
    BlockDataFree(&MessageNodeHeap, node);
  }
  queue->notify_tail = nullptr;
  // The links are read here, under the lock, because an answered sender may run on and its entry
  // can no longer be followed.
  for (SyncMessage* sync = queue->sync_head; sync; sync = sync->next) waiting.push_back(sync);
  queue->sync_head = queue->sync_tail = nullptr;
  queue->state = 0;
  // Set under the same lock that empties the lists, so whoever locks the queue next finds it
  // closed.
  queue->closed = 1;
  pthread_mutex_unlock(&queue->lock);
  // A sender is answered outside this lock: answering takes its own queue's.
  for (SyncMessage* sync : waiting) AnswerSender(sync, -2);
  // Threads that reached the queue through a window before it went store
  // nothing now; their last touch of it is brief.
  while (queue->users.load() != 0) std::this_thread::yield();
  pthread_mutex_destroy(&queue->lock);
  sem_destroy(&queue->wake);
  std::free(queue->ring);
  queue->ring = nullptr;
}

namespace {

constexpr int kBuckets = 64;

// Maps threads to records it does not own: clearing it frees no record. The lock guards all the
// other fields.
struct ThreadMap {
  std::mutex lock;
  bool created = false;
  std::array<std::list<std::pair<pthread_t, GuiThreadRecord*>>, kBuckets> buckets;
  int count = 0;
};
ThreadMap g_map;

// Call with the map's lock held. A thread value of 130 falls in bucket 130 % 64 = 2; different
// threads can share a bucket, so callers still compare keys.
auto& bucket_of(pthread_t thread) { return g_map.buckets[static_cast<uintptr_t>(thread) % kBuckets]; }

}  // namespace

void CreateThreadMap() {
  std::lock_guard guard(g_map.lock);
  for (auto& bucket : g_map.buckets) bucket.clear();
  g_map.count = 0;
  g_map.created = true;
}

// From here SetThreadRecord answers -1, which makes CreateThreadMsgQueue fail too.
void DestroyThreadMap() {
  std::lock_guard guard(g_map.lock);
  for (auto& bucket : g_map.buckets) bucket.clear();
  g_map.count = 0;
  g_map.created = false;
}

GuiThreadRecord* FindThreadRecord(pthread_t thread) {
  std::lock_guard guard(g_map.lock);
  for (auto& [key, record] : bucket_of(thread))
    if (pthread_equal(key, thread)) return record;
  return nullptr;
}

int SetThreadRecord(pthread_t thread, GuiThreadRecord* record) {
  std::lock_guard guard(g_map.lock);
  if (!g_map.created) return -1;
  auto& bucket = bucket_of(thread);
  // A thread has one entry at most: a second call replaces the record, without freeing the old
  // one, and leaves the count alone.
  for (auto& [key, value] : bucket) {
    if (pthread_equal(key, thread)) {
      value = record;
      return 0;
    }
  }
  bucket.emplace_back(thread, record);
  ++g_map.count;
  return 0;
}

namespace {

void remove_thread_record(const GuiThreadRecord* record) {
  std::lock_guard guard(g_map.lock);
  auto& bucket = bucket_of(record->thread);
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    // Compares the record, not the thread, so a newer record set for the same thread keeps its
    // entry.
    if (it->second == record) {
      bucket.erase(it);
      --g_map.count;
      return;
    }
  }
}

}  // namespace

GuiThreadRecord* CreateThreadMsgQueue() {
  auto record = std::make_unique<GuiThreadRecord>();
  auto queue = std::make_unique<MessageQueue>();
  if (!SetupMsgQueue(queue.get())) return nullptr;
  record->queue = queue.get();
  record->thread = pthread_self();
  if (SetThreadRecord(record->thread, record.get()) != 0) {
    // The queue is already set up here, so its lock, semaphore and ring must be given back before
    // the unique_ptr deletes it.
    CleanupMsgQueue(queue.get());
    return nullptr;
  }
  // The record's plain pointer now carries the queue, and the caller owns both until
  // FreeThreadMsgQueue.
  queue.release();
  return record.release();
}

void FreeThreadMsgQueue(GuiThreadRecord* record) {
  if (!record) return;
  std::unique_ptr<GuiThreadRecord> owned(record);
  std::unique_ptr<MessageQueue> queue(record->queue);
  // Taken out of the map first, so no lookup finds the record while its queue is torn down.
  remove_thread_record(record);
  if (queue) CleanupMsgQueue(queue.get());
}
