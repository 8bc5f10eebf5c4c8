// Adding and editing an IP camera and the custom protocols: initial fields,
// the protocol rules, the refusals with their focus, what an add keeps, the
// end codes, the working table of the protocols and its errors.
#include <gtest/gtest.h>

#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"

namespace {

using IpcDialogTest = CamManageTest;

int combo_value(HWND dialog, int id) {
  return static_cast<int>(SendMessage(GetDlgItem(dialog, id), MSG_CB_GET_CUR_VALUE, 0, 0));
}
// Compares the direct focus child only, which suits fields lying on the dialog itself, not those
// on a page of a sheet.
bool focused(HWND dialog, int id) { return GetFocusChild(dialog) == GetDlgItem(dialog, id); }

// Nothing is typed here: what is read is what the dialog filled in by itself. An empty protocol
// list is a valid start, and the focus is on Cancel rather than on the address.
TEST_F(IpcDialogTest, TheAddDialogStartsWithItsDefaults) {
  in_modal([&] { open_addipccustom(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(addipccustom_window, dialog);
             EXPECT_EQ(text_of(dialog, ADDIPC_PORT_ID), "8000");
             EXPECT_EQ(text_of(dialog, ADDIPC_USER_ID), "admin");
             EXPECT_EQ(text_of(dialog, ADDIPC_ADDRESS_ID), "");
             EXPECT_EQ(text_of(dialog, ADDIPC_PASSWORD_ID), "");
             EXPECT_EQ(combo_value(dialog, ADDIPC_TRANSPORT_ID), 0);
             EXPECT_EQ(SendMessage(GetDlgItem(dialog, ADDIPC_PROTOCOL_ID), MSG_CB_GET_COUNT, 0, 0), 0)
                 << "the device lists no protocol";
             EXPECT_EQ(row_count(dialog, ADDIPC_LIST_ID), 0);
             EXPECT_TRUE(focused(dialog, PAGE_ID_CANCEL));
             command(dialog, PAGE_ID_CANCEL);
           });
  // Read after in_modal has returned, since closing the dialog is what resets the slot.
  EXPECT_EQ(addipccustom_window, HWND_INVALID);
}

TEST_F(IpcDialogTest, TheProtocolRulesOfBothDialogs) {
  struct Case {
    int protocol;
    bool port, channel, transport;  // enabled afterwards
  };
  // The order matters, as one dialog goes through all three: 128 greys everything, 14 gives
  // channel and transport back, 1 gives the port back too. So enabling is tested as well as
  // disabling.
  const Case cases[] = {{128, false, false, false}, {14, false, true, true}, {1, true, true, true}};
  in_modal([&] { open_ipcameraset(1, page()); },
           [&](HWND dialog) {
             for (const Case& c : cases) {
               // The handler is called directly, because the device lists no protocol that could
               // be picked in the combo box.
               ipcameraset_on_protocol(dialog, c.protocol);
               EXPECT_EQ(ipcameraset_protocol, c.protocol);
               EXPECT_EQ(enabled(dialog, IPCSET_PORT_ID), c.port) << c.protocol;
               // A label has its field's id plus LABEL_ID_OFFSET and must turn grey together with
               // the field.
               EXPECT_EQ(enabled(dialog, IPCSET_PORT_ID + LABEL_ID_OFFSET), c.port) << c.protocol << " label";
               EXPECT_EQ(enabled(dialog, IPCSET_CHANNEL_ID), c.channel) << c.protocol;
               EXPECT_EQ(enabled(dialog, IPCSET_TRANSPORT_ID), c.transport) << c.protocol;
               // Only the first case, 128, gets here: the greyed channel and transport must read 1
               // and 0.
               if (c.protocol >= 128) {
                 EXPECT_EQ(combo_value(dialog, IPCSET_CHANNEL_ID), 1);
                 EXPECT_EQ(combo_value(dialog, IPCSET_TRANSPORT_ID), 0);
               }
             }
             command(dialog, PAGE_ID_CANCEL);
           });
  // The add dialog follows the same table for port and transport; the channel column is not
  // checked here.
  in_modal([&] { open_addipccustom(page()); },
           [&](HWND dialog) {
             for (const Case& c : cases) {
               addipccustom_on_protocol(dialog, c.protocol);
               EXPECT_EQ(enabled(dialog, ADDIPC_PORT_ID), c.port) << c.protocol;
               EXPECT_EQ(enabled(dialog, ADDIPC_TRANSPORT_ID), c.transport) << c.protocol;
             }
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(IpcDialogTest, AnEmptyAddressIsRefusedWithTheFocusOnIt) {
  // Both dialogs run through the same steps. They differ in the id of the address field and in the
  // button that confirms: OK when editing, the add button when adding.
  for (bool edit : {false, true}) {
    const int address = edit ? IPCSET_ADDRESS_ID : ADDIPC_ADDRESS_ID;
    const int button = edit ? PAGE_ID_OK : ADDIPC_ADD_ID;
    in_modal([&] { edit ? open_ipcameraset(1, page()) : open_addipccustom(page()); },
             [&](HWND dialog) {
               // box_of runs the command and returns the texts of the message box it raised, so
               // the dialog can be examined once the box is gone.
               const std::vector<std::string> texts = box_of([&] { command(dialog, button); });
               EXPECT_TRUE(shows(texts, "cameraset", "ipaddr")) << (edit ? "edit" : "add");
               EXPECT_TRUE(IsWindow(dialog)) << "stays open";
               EXPECT_TRUE(focused(dialog, address));
               command(dialog, PAGE_ID_CANCEL);
             });
  }
}

// The last row is the accepted one: a host name is a valid address, while a dotted number with a
// part above 255, such as 256, is not. Port 81239 would wrap to 15703 in sixteen bits and look
// valid, so it has to be refused by its full value. An empty port counts as refused, just like 0.
TEST_F(IpcDialogTest, AnAddressOrPortThatReachesNoCameraIsRefused) {
  struct Case {
    const char* address;
    const char* port;
    bool address_refused, port_refused;
  } const cases[] = {
      {"abc.999.1.1", "8000", true, false},   {"192.168.1.256", "8000", true, false},
      {"192.168.1.70", "81239", false, true}, {"192.168.1.70", "0", false, true},
      {"192.168.1.70", "", false, true},      {"camera-7.local", "554", false, false},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that an address found at the end was stored by this row and not by
    // an earlier one.
    ipc_last_record = ipc_channel_record{};
    in_modal([&] { open_addipccustom(page()); },
             [&](HWND dialog) {
               type(dialog, ADDIPC_ADDRESS_ID, c.address);
               type(dialog, ADDIPC_PORT_ID, c.port);
               const std::vector<std::string> texts = box_of([&] { command(dialog, ADDIPC_ADD_ID); });
               EXPECT_EQ(shows(texts, "cameraset", "ipaddr"), c.address_refused) << c.address << ":" << c.port;
               // A port refusal is recognised as a box that is not the address one. For the
               // accepted row both flags are false, so any box at all fails the test.
               EXPECT_EQ(!texts.empty() && !c.address_refused, c.port_refused) << c.address << ":" << c.port;
               if (c.address_refused) {
                 EXPECT_TRUE(focused(dialog, ADDIPC_ADDRESS_ID)) << c.address;
               }
               if (c.port_refused) {
                 EXPECT_TRUE(focused(dialog, ADDIPC_PORT_ID)) << c.port;
               }
               command(dialog, PAGE_ID_CANCEL);
             });
    EXPECT_EQ(field_text(ipc_last_record.address).empty(), c.address_refused || c.port_refused)
        << c.address << ":" << c.port << " kept only when both are sound";
  }
}

TEST_F(IpcDialogTest, AnAddClearsOnlyThePassword) {
  in_modal([&] { open_addipccustom(page()); },
           [&](HWND dialog) {
             type(dialog, ADDIPC_ADDRESS_ID, "192.168.1.70");
             type(dialog, ADDIPC_USER_ID, "operator");
             // Sixteen characters fill the record's password completely, leaving no room for a
             // terminator.
             type(dialog, ADDIPC_PASSWORD_ID, "0123456789abcdef");
             // The dialog stays open after adding, so its fields can be read back; all but the
             // password are left for the next camera.
             command(dialog, ADDIPC_ADD_ID);
             EXPECT_TRUE(IsWindow(dialog)) << "adds again until Cancel";
             EXPECT_EQ(text_of(dialog, ADDIPC_PASSWORD_ID), "");
             EXPECT_EQ(text_of(dialog, ADDIPC_ADDRESS_ID), "192.168.1.70");
             EXPECT_EQ(text_of(dialog, ADDIPC_USER_ID), "operator");
             EXPECT_EQ(text_of(dialog, ADDIPC_PORT_ID), "8000");
             command(dialog, PAGE_ID_CANCEL);
           });
  // Checked after Cancel: cancelling closes the dialog but doesn't take back what was added before
  // it.
  EXPECT_EQ(field_text(ipc_last_record.address), "192.168.1.70");
  EXPECT_EQ(field_text(ipc_last_record.user_name), "operator");
  EXPECT_EQ(field_text(ipc_last_record.password), "0123456789abcdef") << "a full field reads no further than its size";
  // Neither value was typed. The port is the default text "8000" turned into a number, and the
  // channel number is 1 without the dialog having been asked for it.
  EXPECT_EQ(ipc_last_record.management_port, 8000);
  EXPECT_EQ(ipc_last_record.channel_number, 1);
}

TEST_F(IpcDialogTest, WithoutTheAddTypeRowTheRowsMoveUp) {
  // The expected places are taken from the layout table, so the test follows a changed layout
  // instead of holding fixed pixels.
  const ControlLayout* add_type = layout_item("ipcameraset", "addtype");
  const ControlLayout* address = layout_item("ipcameraset", "ipaddr");
  // Both pointers are read in the cases below, so a missing layout item has to stop the test here.
  ASSERT_TRUE(add_type && address);
  struct Case {
    int channel;
    int top;
  };
  // Channel 0 shows the row and leaves the address at its laid-out y. Channel 1 hides it, and the
  // address moves up by that row's height: with y 120 and h 40, say, it would stand at 80.
  for (const Case& c : {Case{0, address->y}, Case{1, address->y - add_type->h}}) {
    in_modal([&] { open_ipcameraset(c.channel, page()); },
             [&](HWND dialog) {
               EXPECT_EQ(visible(dialog, IPCSET_ADDTYPE_ID), c.channel <= 0);
               EXPECT_EQ(rect_of(dialog, IPCSET_ADDRESS_ID).top, c.top) << "channel " << c.channel;
               // The label has to move with its field, or the caption would stand beside another
               // row.
               EXPECT_EQ(rect_of(dialog, IPCSET_ADDRESS_ID + LABEL_ID_OFFSET).top, c.top);
               EXPECT_EQ(text_of(dialog, IPCSET_NUMBER_ID), "D" + std::to_string(c.channel));
               command(dialog, PAGE_ID_CANCEL);
             });
  }
}

TEST_F(IpcDialogTest, TheEditDialogsEndCodes) {
  // Both start at -1, which is neither end code, so a dialog that didn't return its code can't
  // pass by chance.
  int ok = -1, cancel = -1;
  in_modal([&] { ok = open_ipcameraset(1, page()); },
           [&](HWND dialog) {
             type(dialog, IPCSET_ADDRESS_ID, "10.0.0.9");
             command(dialog, PAGE_ID_OK);
           });
  in_modal([&] { cancel = open_ipcameraset(1, page()); }, [&](HWND dialog) { command(dialog, PAGE_ID_CANCEL); });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(field_text(ipc_last_record.address), "10.0.0.9");
}

// --- Custom protocols --------------------------------------------------------

void choose_protocol(HWND dialog, int index) {
  // Selects the entry, then sends the notification a user's choice would cause, which is what
  // makes the dialog switch. The control id is in the low sixteen bits of the parameter and the
  // notification code in the high ones.
  SendMessage(GetDlgItem(dialog, MANAGEFAC_NO_ID), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(index), 0);
  SendMessage(dialog, MSG_ITEM_COMMAND, MANAGEFAC_NO_ID | static_cast<WPARAM>(NOTIFY_CB_SEL_CHANGED) << 16, 0);
}

// Works like choose_protocol: the check state is set first and the command follows, since the
// dialog greys or enables the sub stream's fields on that command. A state of 1 ticks the box, 0
// clears it.
void set_sub(HWND dialog, int state) {
  SendMessage(GetDlgItem(dialog, MANAGEFAC_ENABLE_SUB_ID), MSG_BTN_SET_CHECK, static_cast<WPARAM>(state), 0);
  SendMessage(dialog, MSG_ITEM_COMMAND, MANAGEFAC_ENABLE_SUB_ID, 0);
}

TEST_F(IpcDialogTest, SwitchingProtocolsKeepsWhatWasTyped) {
  in_modal([&] { open_managefac(page()); },
           [&](HWND dialog) {
             // Nothing has been changed yet, so there is nothing to apply.
             EXPECT_FALSE(enabled(dialog, PAGE_ID_APPLY));
             // A name and a path as long as their fields leave no terminator in the record.
             const std::string name = "maker-x-16-chars";
             // "/live/" and 250 letters make 256 characters, and the name above has 16.
             const std::string path = "/live/" + std::string(250, 'm');
             type(dialog, MANAGEFAC_NAME_ID, name.c_str());
             type(dialog, MANAGEFAC_PORT_MAIN_ID, "8554");
             type(dialog, MANAGEFAC_PATH_MAIN_ID, path.c_str());
             // Leaving a protocol stores its fields in the working table before the next one is
             // loaded. The index counts from 0, so 1 is protocol 2.
             choose_protocol(dialog, 1);
             EXPECT_EQ(custom_protocol_current, 1);
             EXPECT_EQ(text_of(dialog, MANAGEFAC_NAME_ID), "") << "protocol 2 comes empty from the device";
             EXPECT_EQ(text_of(dialog, MANAGEFAC_PORT_MAIN_ID), "0");
             EXPECT_TRUE(enabled(dialog, PAGE_ID_APPLY));
             // Nothing was applied in between, so the texts can only come back from the working
             // table. This also shows that full-length texts are read back without running into
             // the neighbouring fields.
             choose_protocol(dialog, 0);
             EXPECT_EQ(text_of(dialog, MANAGEFAC_NAME_ID), name);
             EXPECT_EQ(text_of(dialog, MANAGEFAC_PORT_MAIN_ID), "8554");
             EXPECT_EQ(text_of(dialog, MANAGEFAC_PATH_MAIN_ID), path);
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(IpcDialogTest, AnUntickedSubStreamIsGreyAndKeptEmpty) {
  in_modal(
      [&] { open_managefac(page()); },
      [&](HWND dialog) {
        // The box has to be ticked first, so that the fields hold values which the later untick
        // must discard.
        set_sub(dialog, 1);
        EXPECT_TRUE(enabled(dialog, MANAGEFAC_PORT_SUB_ID));
        type(dialog, MANAGEFAC_PORT_SUB_ID, "9000");
        type(dialog, MANAGEFAC_PATH_SUB_ID, "/live/sub");
        set_sub(dialog, 0);
        for (int id : {MANAGEFAC_TYPE_SUB_ID, MANAGEFAC_PROTOCOL_SUB_ID, MANAGEFAC_PORT_SUB_ID, MANAGEFAC_PATH_SUB_ID})
          EXPECT_FALSE(enabled(dialog, id)) << id;
        // Changing the number is what moves the fields into the table; the checks after the dialog
        // rely on this step.
        choose_protocol(dialog, 1);
        command(dialog, PAGE_ID_CANCEL);
      });
  // The table is global and still holds the stored protocol after Cancel, so it can be examined
  // once the dialog is gone.
  const custom_protocol_record& kept = custom_protocol_table[0];
  EXPECT_EQ(custom_protocol_changed[0], 1);
  EXPECT_EQ(kept.main_enabled, 1);
  // The typed 9000 and "/live/sub" must not survive: an unticked sub stream is stored as disabled,
  // with port 0 and an empty path.
  EXPECT_EQ(kept.sub_enabled, 0);
  EXPECT_EQ(kept.sub_port, 0);
  EXPECT_EQ(field_text(kept.sub_path), "");
}

TEST_F(IpcDialogTest, NoToTheQuestionKeepsEverythingAndYesClearsTheTable) {
  in_modal(
      [&] { open_managefac(page()); },
      [&](HWND dialog) {
        type(dialog, MANAGEFAC_NAME_ID, "kept");
        choose_protocol(dialog, 1);
        // The second argument of box_of is the button that answers the question. After No the
        // change is still pending: Apply stays enabled, the table keeps the name and the chosen
        // number stays at 1.
        EXPECT_TRUE(shows(box_of([&] { command(dialog, PAGE_ID_APPLY); }, DLG_ID_NO), "managefac", "change_confirm"));
        EXPECT_TRUE(enabled(dialog, PAGE_ID_APPLY));
        EXPECT_EQ(field_text(custom_protocol_table[0].name), "kept");
        EXPECT_EQ(custom_protocol_current, 1);
        // Yes applies the changes: the changed mark and the table entry are cleared and Apply
        // turns grey, while the dialog stays open.
        box_of([&] { command(dialog, PAGE_ID_APPLY); }, DLG_ID_YES);
        EXPECT_FALSE(enabled(dialog, PAGE_ID_APPLY));
        EXPECT_EQ(custom_protocol_changed[0], 0);
        EXPECT_EQ(field_text(custom_protocol_table[0].name), "") << "applied protocols come from the device again";
        EXPECT_TRUE(IsWindow(dialog));
        // OK asks the same question; answered with Yes it also ends the dialog, which is why no
        // Cancel follows.
        box_of([&] { command(dialog, PAGE_ID_OK); }, DLG_ID_YES);
      });
}

TEST_F(IpcDialogTest, TheExampleAndTheLists) {
  in_modal([&] { open_managefac(page()); },
           [&](HWND dialog) {
             const std::string example = text_of(dialog, MANAGEFAC_EXAMPLE_ID);
             const std::string end = ":554/ch1/main/av_stream";
             // Stops the test when the text is shorter than the expected end; the unsigned
             // subtraction below would otherwise wrap to a huge position.
             ASSERT_GE(example.size(), end.size());
             EXPECT_EQ(example.substr(example.size() - end.size()), end);
             // The leading line break means that the example address starts on a line of its own.
             EXPECT_NE(example.find("\nrtsp://"), std::string::npos);
             EXPECT_EQ(SendMessage(GetDlgItem(dialog, MANAGEFAC_NO_ID), MSG_CB_GET_COUNT, 0, 0), 16);
             EXPECT_EQ(SendMessage(GetDlgItem(dialog, MANAGEFAC_PROTOCOL_MAIN_ID), MSG_CB_GET_COUNT, 0, 0), 3);
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(IpcDialogTest, ErrorsOfTheProtocolsFocusTheirField) {
  in_modal([&] { open_managefac(page()); },
           [&](HWND dialog) {
             // Gives the name to a custom protocol other than the one being edited, so that typing
             // it for the first one causes a clash.
             ipc_protocol_names[0] = ipc_protocol_name{IPC_CUSTOM_PROTOCOL_FIRST + 1, "twin"};
             type(dialog, MANAGEFAC_NAME_ID, "twin");
             // The fields are checked before the switch takes place. On an error the combo box,
             // already at 1, has to go back to 0, so that number and fields belong together again.
             EXPECT_TRUE(shows(box_of([&] { choose_protocol(dialog, 1); }), "managefac", "err_name_confict"));
             EXPECT_EQ(custom_protocol_current, 0) << "the previous number again";
             EXPECT_EQ(combo_value(dialog, MANAGEFAC_NO_ID), 0);
             EXPECT_TRUE(focused(dialog, MANAGEFAC_NAME_ID));
             // The table of names is global, so the planted entry is removed before the next error
             // is tried.
             ipc_protocol_names[0] = ipc_protocol_name{};

             // The error is shown directly from its code instead of being provoked by typing,
             // which tests the text and the focus alone.
             const std::vector<std::string> range = box_of([&] { custom_protocol_show_error(dialog, 0x200265); });
             EXPECT_TRUE(shows(range, "managefac", "port_main"));
             bool bounds = false;
             // The limit may stand in any of the box's texts, so all of them are searched.
             for (const std::string& text : range) bounds |= text.find("65535") != std::string::npos;
             EXPECT_TRUE(bounds) << "1..65535";
             EXPECT_TRUE(focused(dialog, MANAGEFAC_PORT_MAIN_ID));
             command(dialog, PAGE_ID_CANCEL);
           });
}

}  // namespace
