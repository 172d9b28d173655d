<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Version %@ (%@)</source>
        <comment>About pane: version, then build number</comment>
        <translation>Versie %@ (%@)</translation>
    </message>
    <message>
        <source>Renames files fast based on their contents.</source>
        <comment>About pane tagline</comment>
        <translation>Hernoemt bestanden snel op basis van hun inhoud.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <comment>Menu command and About button: look for a newer version</comment>
        <translation>Controleer op updates…</translation>
    </message>
    <message>
        <source>Self-managed</source>
        <comment>About pane row: the mode using the user&apos;s own key</comment>
        <translation>Zelfbeheerd</translation>
    </message>
    <message>
        <source>Use your own provider or local model.</source>
        <comment>About pane row subtitle</comment>
        <translation>Gebruik je eigen aanbieder of een lokaal model.</translation>
    </message>
    <message>
        <source>Manage Key…</source>
        <comment>Button: open the provider-key sheet</comment>
        <translation>Beheer sleutel…</translation>
    </message>
    <message>
        <source>Switch to self-managed</source>
        <comment>Button: open the provider-key sheet to add a key</comment>
        <translation>Overschakelen naar zelfbeheerd</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>About pane section</comment>
        <translation>Ondersteuning</translation>
    </message>
    <message>
        <source>Website</source>
        <comment>About pane row</comment>
        <translation>Webadres</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>Button: open the website</comment>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Contact support</source>
        <comment>About pane row</comment>
        <translation>Contact met ondersteuning</translation>
    </message>
    <message>
        <source>Questions, problems, or feedback.</source>
        <comment>About pane row subtitle</comment>
        <translation>Vragen, problemen of feedback.</translation>
    </message>
    <message>
        <source>Email</source>
        <comment>Button: write to the support address</comment>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Supported formats</source>
        <comment>About pane row</comment>
        <translation>Ondersteunde formaten</translation>
    </message>
    <message>
        <source>The file types Orvik can read.</source>
        <comment>About pane row subtitle</comment>
        <translation>De bestandstypen die Orvik kan lezen.</translation>
    </message>
    <message>
        <source>View List</source>
        <comment>Button: show the supported formats</comment>
        <translation>Bekijk lijst</translation>
    </message>
    <message>
        <source>Remove Field</source>
        <comment>Help of the mark that removes a field chip</comment>
        <translation>Verwijder veld</translation>
    </message>
    <message>
        <source>Add Field</source>
        <comment>Button: add a field to the naming template</comment>
        <translation>Voeg veld toe</translation>
    </message>
    <message>
        <source>Granted</source>
        <comment>Finder access is allowed</comment>
        <translation>Toegestaan</translation>
    </message>
    <message>
        <source>Full access</source>
        <comment>Folders settings section</comment>
        <translation>Volledige toegang</translation>
    </message>
    <message>
        <source>Orvik never reads your whole disk — it only opens the files you give it and asks Finder to do the renaming. Change this anytime in System Settings ▸ Privacy &amp; Security ▸ Automation.</source>
        <comment>Footer of the Full access section</comment>
        <translation>Orvik leest nooit je hele schijf — het opent alleen de bestanden die je het geeft en laat Finder het hernoemen doen. Wijzig dit altijd in Systeeminstellingen ▸ Privacy en beveiliging ▸ Automatisering.</translation>
    </message>
    <message>
        <source>Grant access to entire Finder (so all files)</source>
        <comment>Settings row title</comment>
        <translation>Geef toegang tot heel Finder (dus alle bestanden)</translation>
    </message>
    <message>
        <source>Orvik renames by controlling Finder — one quick “Allow” lets it rename files anywhere, with no folder picking.</source>
        <comment>Settings row subtitle</comment>
        <translation>Orvik hernoemt door Finder te bedienen — één keer snel „Sta toe” en het kan overal bestanden hernoemen, zonder mappen te kiezen.</translation>
    </message>
    <message>
        <source>Or allow specific folders</source>
        <comment>Folders settings section</comment>
        <translation>Of sta specifieke mappen toe</translation>
    </message>
    <message>
        <source>Prefer not to grant Finder control? Add the folders you rename in, and Orvik won&apos;t ask each time.</source>
        <comment>Footer of the specific-folders section</comment>
        <translation>Liever geen Finder-bediening toestaan? Voeg de mappen toe waarin je hernoemt, dan vraagt Orvik het niet elke keer.</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <comment>Button: grant access to more folders</comment>
        <translation>Voeg map toe…</translation>
    </message>
    <message>
        <source>Grant access</source>
        <comment>Button: allow Orvik to control Finder</comment>
        <translation>Geef toegang</translation>
    </message>
    <message>
        <source>No folders allowed yet.</source>
        <comment>Empty folder-grant list</comment>
        <translation>Nog geen mappen toegestaan.</translation>
    </message>
    <message>
        <source>Remove</source>
        <comment>Button: take away a folder grant</comment>
        <translation>Verwijder</translation>
    </message>
    <message>
        <source>Choose a folder to let Orvik rename the files inside it.</source>
        <comment>Open-panel message for granting access to one specific folder</comment>
        <translation>Kies een map waarin Orvik de bestanden mag hernoemen.</translation>
    </message>
    <message>
        <source>Allow</source>
        <comment>Open-panel confirm button granting folder access</comment>
        <translation>Sta toe</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Interface language option: follow the system</comment>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>Interface language</source>
        <comment>Settings row label</comment>
        <translation>Taal van de interface</translation>
    </message>
    <message>
        <source>Filename language is set in the main window.</source>
        <comment>Note under the interface-language picker</comment>
        <translation>De taal van bestandsnamen stel je in het hoofdvenster in.</translation>
    </message>
    <message>
        <source>Your own key is in use.</source>
        <comment>Provider-key sheet title</comment>
        <translation>Je eigen sleutel is in gebruik.</translation>
    </message>
    <message>
        <source>Use your own provider</source>
        <comment>Provider-key sheet title</comment>
        <translation>Gebruik je eigen aanbieder</translation>
    </message>
    <message>
        <source>Paste a new key to replace it, or remove it to switch back to the default.</source>
        <comment>Provider-key sheet subtitle</comment>
        <translation>Plak een nieuwe sleutel om hem te vervangen, of verwijder hem om terug te gaan naar de standaard.</translation>
    </message>
    <message>
        <source>Paste your own API key from your chosen provider.</source>
        <comment>Provider-key sheet subtitle</comment>
        <translation>Plak je eigen API-sleutel van de aanbieder die je kiest.</translation>
    </message>
    <message>
        <source>New API key</source>
        <comment>Placeholder of the API key field</comment>
        <translation>Nieuwe API-sleutel</translation>
    </message>
    <message>
        <source>API key</source>
        <comment>Placeholder of the API key field</comment>
        <translation>API-sleutel</translation>
    </message>
    <message>
        <source>Remove Key</source>
        <comment>Button: delete the stored API key</comment>
        <translation>Verwijder sleutel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>Button: close the key sheet</comment>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>Button: store the typed API key</comment>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Settings tab</comment>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Templates</source>
        <comment>Settings tab</comment>
        <translation>Sjablonen</translation>
    </message>
    <message>
        <source>Folders</source>
        <comment>Settings tab</comment>
        <translation>Mappen</translation>
    </message>
    <message>
        <source>Tags</source>
        <comment>Settings tab</comment>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Watch Folder</source>
        <comment>Settings tab</comment>
        <translation>Bewaakte map</translation>
    </message>
    <message>
        <source>About</source>
        <comment>Settings tab</comment>
        <translation>Over</translation>
    </message>
    <message>
        <source>Documentation</source>
        <comment>Settings sidebar link to the web</comment>
        <translation>Documentatie</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Help of the settings close button</comment>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>Add Finder tags to renamed files</source>
        <comment>Settings switch</comment>
        <translation>Voeg Finder-labels toe aan hernoemde bestanden</translation>
    </message>
    <message>
        <source>When on, Orvik suggests a few keyword tags for each file and writes them as Finder tags when you rename. You&apos;ll see the tags before they&apos;re applied.</source>
        <comment>Footer of the Tags settings</comment>
        <translation>Als dit aan staat, stelt Orvik per bestand een paar trefwoorden voor en schrijft ze als Finder-labels bij het hernoemen. Je ziet de labels voordat ze worden toegepast.</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Header of the template editor</comment>
        <translation>Bewerk</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>Template editor row: the template&apos;s name</comment>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>Placeholder of the template name field</comment>
        <translation>Naamloos</translation>
    </message>
    <message>
        <source>Preview</source>
        <comment>Template editor row: an example file name</comment>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Delete Template…</source>
        <comment>Button: delete the naming template being edited</comment>
        <translation>Verwijder sjabloon…</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Button: close the template editor</comment>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>Delete Template…</source>
        <comment>Title of the confirmation before deleting a template</comment>
        <translation>Verwijder sjabloon…</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>Confirmation button: delete the naming template</comment>
        <translation>Verwijder</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>Confirmation button: keep the naming template</comment>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Help of a template&apos;s edit button</comment>
        <translation>Bewerk</translation>
    </message>
    <message>
        <source>How suggested names are built. Pick one per batch in the main window.</source>
        <comment>Footer of the template list</comment>
        <translation>Hoe voorgestelde namen worden opgebouwd. Kies er per reeks een in het hoofdvenster.</translation>
    </message>
    <message>
        <source>Default settings</source>
        <comment>Template list row: no template, the model decides</comment>
        <translation>Standaardinstellingen</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>Badge of the default template row</comment>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>No fixed template — the AI picks the best name structure for each file.</source>
        <comment>Template list: what the default does</comment>
        <translation>Geen vast sjabloon — de AI kiest per bestand de beste opbouw van de naam.</translation>
    </message>
    <message>
        <source>New Template…</source>
        <comment>Button: add a naming template</comment>
        <translation>Nieuw sjabloon…</translation>
    </message>
    <message>
        <source>Suggest names for new files automatically</source>
        <comment>Settings switch: watch folder</comment>
        <translation>Stel automatisch namen voor nieuwe bestanden voor</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>Settings row label: the watched folder</comment>
        <translation>Map</translation>
    </message>
    <message>
        <source>Remove</source>
        <comment>Button: stop watching the chosen folder</comment>
        <translation>Verwijder</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <comment>Button: pick the folder to watch</comment>
        <translation>Kies map…</translation>
    </message>
    <message>
        <source>Also include files already in this folder</source>
        <comment>Settings switch: watch folder</comment>
        <translation>Neem ook bestanden mee die al in deze map staan</translation>
    </message>
    <message>
        <source>New files appear in the main window as suggestions — nothing is renamed until you review.</source>
        <comment>Footer of the Watch Folder settings</comment>
        <translation>Nieuwe bestanden verschijnen als voorstellen in het hoofdvenster — er wordt niets hernoemd voordat je ze bekijkt.</translation>
    </message>
    <message>
        <source>The key could not be saved in the keyring.</source>
        <comment>Provider-key sheet: the keyring refused the key or could not be reached</comment>
        <translation>De sleutel kon niet in de sleutelbos worden bewaard.</translation>
    </message>
    <message>
        <source>The key could not be removed from the keyring.</source>
        <comment>Provider-key sheet: the keyring refused the removal or could not be reached; the key is still stored</comment>
        <translation>De sleutel kon niet uit de sleutelbos worden verwijderd.</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>Tooltip of the button opening the settings</comment>
        <translation>Instellingen</translation>
    </message>
</context>
</TS>
