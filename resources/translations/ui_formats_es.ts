<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>Documents</source>
        <comment>Supported formats: group of document formats</comment>
        <translation>Documentos</translation>
    </message>
    <message>
        <source>Images</source>
        <comment>Supported formats: group of image formats</comment>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Text &amp; data</source>
        <comment>Supported formats: group of text and data formats</comment>
        <translation>Texto y datos</translation>
    </message>
    <message>
        <source>Video</source>
        <comment>Supported formats: group of video formats</comment>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Audio</source>
        <comment>Supported formats: group of audio formats</comment>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Supported formats</source>
        <comment>Title of the supported formats sheet</comment>
        <translation>Formatos compatibles</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Tooltip of the button that closes a sheet</comment>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Coming soon</source>
        <comment>Badge of a group of formats that cannot be read yet</comment>
        <translation>Próximamente</translation>
    </message>
</context>
</TS>
