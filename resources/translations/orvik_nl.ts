<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>No API key set.</source>
        <comment>Error shown on a file when no model API key is stored</comment>
        <translation>Geen API-sleutel ingesteld.</translation>
    </message>
    <message>
        <source>Unexpected response from the model.</source>
        <comment>Error shown on a file when the model&apos;s answer could not be used</comment>
        <translation>Onverwacht antwoord van het model.</translation>
    </message>
    <message>
        <source>The file has no readable content.</source>
        <comment>Error when the model found nothing readable in the file</comment>
        <translation>Het bestand heeft geen leesbare inhoud.</translation>
    </message>
    <message>
        <source>Date</source>
        <comment>Naming template field label</comment>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Vendor</source>
        <comment>Naming template field label</comment>
        <translation>Leverancier</translation>
    </message>
    <message>
        <source>Amount</source>
        <comment>Naming template field label</comment>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>Naming template field label</comment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Type</source>
        <comment>Naming template field label: the kind of document</comment>
        <translation>Soort</translation>
    </message>
    <message>
        <source>Parties</source>
        <comment>Naming template field label: the parties of a contract</comment>
        <translation>Partijen</translation>
    </message>
    <message>
        <source>Invoice</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Factuur</translation>
    </message>
    <message>
        <source>Receipt</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Bon</translation>
    </message>
    <message>
        <source>Document</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Document</translation>
    </message>
    <message>
        <source>Contract</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>Name of a naming template the user has not named</comment>
        <translation>Naamloos</translation>
    </message>
    <message>
        <source>Not a valid file name.</source>
        <comment>Error when a (possibly user-edited) filename is empty or illegal</comment>
        <translation>Geen geldige bestandsnaam.</translation>
    </message>
    <message>
        <source>Too many files with this name.</source>
        <comment>Error when no free conflict-numbered filename is available</comment>
        <translation>Te veel bestanden met deze naam.</translation>
    </message>
    <message>
        <source>Finder could not rename the file.</source>
        <comment>Fallback error when the Finder rename script fails without a message</comment>
        <translation>Finder kon het bestand niet hernoemen.</translation>
    </message>
    <message>
        <source>Allow Orvik to control Finder to rename here (Settings ▸ Folders).</source>
        <comment>Error when the Finder-control (Automation) permission is missing</comment>
        <translation>Sta Orvik toe Finder te bedienen om hier te hernoemen (Instellingen ▸ Mappen).</translation>
    </message>
    <message>
        <source>To rename files here, allow access to this folder.</source>
        <comment>Open-panel message asking for folder access before renaming</comment>
        <translation>Geef toegang tot deze map om hier bestanden te hernoemen.</translation>
    </message>
    <message>
        <source>Allow</source>
        <comment>Open-panel confirm button granting folder access</comment>
        <translation>Sta toe</translation>
    </message>
    <message>
        <source>The file could not be found at its renamed location.</source>
        <comment>Revert failure: the renamed file is gone or moved</comment>
        <translation>Het bestand is niet gevonden op de plek waar het na het hernoemen stond.</translation>
    </message>
    <message>
        <source>No permission to rename in this folder.</source>
        <comment>Error when the user declined folder access for renaming</comment>
        <translation>Geen toestemming om in deze map te hernoemen.</translation>
    </message>
    <message>
        <source>This file is online-only. Download it in its cloud app first, then try again.</source>
        <comment>Error for cloud placeholder files whose content is not on this Mac</comment>
        <translation>Dit bestand staat alleen online. Download het eerst in de cloud-app en probeer het dan opnieuw.</translation>
    </message>
    <message>
        <source>This file changed while it was being read. Try again.</source>
        <comment>Error when a file was rewritten or cut short while Orvik read it</comment>
        <translation>Dit bestand veranderde terwijl het werd gelezen. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The name cannot be told apart from another that is not valid UTF-8, so the file is neither read nor renamed.</source>
        <comment>Failure of a listed file whose name reads the same as a name beside it that is not valid UTF-8</comment>
        <translation>De naam is niet te onderscheiden van een andere die geen geldige UTF-8 is, dus het bestand wordt niet gelezen en niet hernoemd.</translation>
    </message>
    <message>
        <source>The name of this file or of its folder is not valid UTF-8, so the file is neither read nor renamed.</source>
        <comment>Failure of a listed file whose name, or a folder&apos;s name in its path, is not valid UTF-8</comment>
        <translation>De naam van dit bestand of van de map ervan is geen geldige UTF-8, dus het bestand wordt niet gelezen en niet hernoemd.</translation>
    </message>
    <message>
        <source>The file changed after it was read.</source>
        <comment>Error when the file at a listed path was replaced, or its folder moved, after it was read, so nothing is renamed</comment>
        <translation>Het bestand is gewijzigd nadat het werd gelezen.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Er is een time-out opgetreden voor het verzoek.</translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Er is geen server met de opgegeven hostnaam gevonden.</translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Kan geen verbinding maken met de server.</translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <comment>Network failure shown on a file</comment>
        <translation>De netwerkverbinding is verbroken.</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Er kan geen beveiligde verbinding met de server worden gemaakt.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not valid.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Het certificaat van de server is ongeldig.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too large.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Het antwoord van de server was te groot.</translation>
    </message>
    <message>
        <source>The server&apos;s answer could not be read.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Het antwoord van de server kan niet worden gelezen.</translation>
    </message>
    <message>
        <source>The server&apos;s address is not supported.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Het adres van de server wordt niet ondersteund.</translation>
    </message>
    <message>
        <source>The request could not be completed.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Het verzoek kan niet worden voltooid.</translation>
    </message>
    <message>
        <source>This PDF is damaged or incomplete, and too large to repair while reading it.</source>
        <comment>Error for a large PDF whose table of contents is missing, such as a download cut short</comment>
        <translation>Deze pdf is beschadigd of onvolledig, en te groot om tijdens het lezen te herstellen.</translation>
    </message>
</context>
</TS>
